/*
 * Builds the managers, cameras, light, 3D stages and UI canvas that the game runs on, from one
 * Setup. Control makes a single pass: objects without a picture come first, then the cameras and
 * the shop stage, then CanvasBuilder, which creates the panels under the canvas root and stores
 * them in the UiManager's fields. Later steps read those fields back, so the order of the calls
 * matters. Child order matters too: it decides what draws on top and what the game finds by index.
 * The stages are kept out of the level view by position and by layer.
 */
#include "content/prefabs/CommonHierarchy.h"

#include <string>
#include <vector>

#include "content/art/Sprites.h"
#include "content/prefabs/ChildIndex.h"
#include "content/prefabs/CutsceneFigures.h"
#include "content/prefabs/EnemyKinds.h"
#include "content/prefabs/PrincessPictures.h"
#include "content/prefabs/RewardPanels.h"
#include "content/prefabs/RewardStage.h"
#include "content/prefabs/ShopScreen.h"
#include "content/prefabs/ShopStage.h"
#include "content/prefabs/UiKit.h"
#include "content/sound/ClipBank.h"
#include "content/sound/MusicBank.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Attribution.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "game/GameLayers.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/MusicPlayer.h"
#include "game/feedback/VibrationManager.h"
#include "game/flow/FadeManager.h"
#include "game/flow/FirstShotHint.h"
#include "game/flow/GameManager.h"
#include "game/flow/RunTimeUsed.h"
#include "game/flow/SaveOrLoadManager.h"
#include "game/flow/UiManager.h"
#include "game/flow/UiPaths.h"
#include "game/progression/ShopManager.h"
#include "game/progression/StagePaths.h"
#include "game/services/AttributionInstance.h"
#include "game/services/KX_AppConfigInit.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using Palette = UiKit::Palette;
using namespace UiAnchors;

namespace {

// The two stages stand far below the world origin, and each vector is also the position of that
// stage's camera. Contents are placed relative to it, with positive z in front of the unturned
// camera: the shop items, 1.2 down and 6 ahead, end up at (0, -201.2, 6).
constexpr Vec3 kShopStage{0, -200, 0};
constexpr Vec3 kFinishStage{0, -300, 0};
constexpr Color kSwitchOff = Color::FromHex(0x9aa3b5);
constexpr Color kFadeCover = Color::FromHex(0x141a30);
constexpr float kPanelPopStart = 0.85f;

// One table serves both the GameManager and the shop, so a colour index means the same colour in
// both. Inserting a colour in the middle shifts the ones after it.
const std::vector<Color> kRopeColorTable = {
    Color::FromHex(0xff4d4d), Color::FromHex(0xff9f1c), Color::FromHex(0xffe14d), Color::FromHex(0x5ee05e),
    Color::FromHex(0x3de0e0), Color::FromHex(0x4d7dff), Color::FromHex(0xa45dff), Color::FromHex(0xff66c4)};

// Covers the children present at the moment of the call, so it has to run once a subtree is
// complete. An object added later would keep its own layer and be missed by the stage's camera.
void SetLayerRecursively(GameObject& object, int layer) {
  object.SetLayer(layer);
  for (Transform* child : object.GetTransform().Children())
    SetLayerRecursively(child->GetGameObject(), layer);
}

// The position is local to the parent; without a parent it is a world position, which is how the
// stage constants are used.
GameObject* Named(const std::string& name, Transform* parent = nullptr, Vec3 position = {}) {
  GameObject* object = GameObject::Create(name, parent);
  object->GetTransform().SetLocalPosition(position);
  return object;
}

// The service child is prepared before AttributionInstance goes on its parent: it is in place at
// kServiceChild, has its data directory and is switched off. The parent component therefore has no
// moment at which its child is missing or active.
void BuildSurvivors(const CommonHierarchy::Setup& setup) {
  GameObject::Create("RunTimeUsed")->AddComponent<RunTimeUsed>();
  GameObject::Create("KX_AppConfigInit")->AddComponent<KX_AppConfigInit>()->dataDirectory =
      setup.dataDirectory;
  GameObject* attribution = GameObject::Create("AttributionInstance");
  GameObject* sdk = ChildIndex::Expect(GameObject::Create("Attribution", &attribution->GetTransform()),
                                       AttributionInstance::kServiceChild);
  sdk->AddComponent<engine::Attribution>()->SetDataDirectory(setup.dataDirectory);
  sdk->SetActive(false);
  attribution->AddComponent<AttributionInstance>();
}

// The music has a source of its own, so that a sound effect never cuts it off.
void BuildMusic() {
  GameObject* music = GameObject::Create("Music");
  auto* source = music->AddComponent<engine::AudioSource>();
  // Off, so that the source does not start by itself before MusicPlayer has its songs.
  source->SetPlayOnAwake(false);
  auto* player = music->AddComponent<MusicPlayer>();
  player->audioSource = source;
  const MusicBank& songs = MusicBank::Shared();
  player->calm = songs.Calm();
  player->lively = songs.Lively();
  player->winSting = songs.WinSting();
  player->loseSting = songs.LoseSting();
}

void BuildManagers() {
  GameObject::Create("SaveOrLoadManager")->AddComponent<SaveOrLoadManager>();
  GameManager* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
  game->AllColor = kRopeColorTable;
  // A level's enemy refers to its data by index into this list, so changing the order of
  // EnemyKinds::All() changes what existing levels contain.
  game->_enemyData = EnemyKinds::All();

  GameObject* audio = GameObject::Create("AudioManager");
  audio->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);
  auto sfx = std::make_shared<SFX_Manager>();
  sfx->audios = ClipBank::Shared().Clips();
  // The clips have to be filled in before this move: afterwards sfx is empty and the AudioManager
  // holds the SFX_Manager.
  audio->AddComponent<AudioManager>()->sfxManager = std::move(sfx);

  BuildMusic();

  GameObject::Create("VibrationManager")->AddComponent<VibrationManager>()->haptic = {
      engine::HapticType::Light, engine::HapticType::Medium, engine::HapticType::Heavy};
}

// Draws one layer over what earlier cameras left on screen. Clearing depth alone keeps their
// colours, while their depth values can no longer hide the stage. The mask is a single bit, so
// layer must be from 0 to 31; a larger shift is undefined.
engine::Camera* PreviewCamera(const std::string& name, Vec3 position, int layer, float depth) {
  GameObject* object = Named(name, nullptr, position);
  auto* camera = object->AddComponent<engine::Camera>();
  camera->SetClearMode(engine::Camera::Clear::DepthOnly);
  camera->SetCullingMask(1u << layer);
  camera->SetDepth(depth);
  return camera;
}

// Returns the confetti object, still inactive, because Build() hands it to the UiManager, which
// does not exist yet at this point.
GameObject* BuildCamerasAndLight(const CommonHierarchy::Setup& setup) {
  GameObject* main = Named("Main Camera", nullptr, setup.cameraPosition);
  main->SetTag("MainCamera");
  main->GetTransform().SetLocalEulerAngles(setup.cameraRotation);
  auto* camera = main->AddComponent<engine::Camera>();
  // The complement of the two stage layers, so that neither stage shows in the level view. If they
  // were layers 8 and 9, the bits would be 0x100 and 0x200 and the mask ~0x300. Another stage with
  // a layer of its own needs its bit here too.
  camera->SetCullingMask(~((1u << GameLayers::kShopStage) | (1u << GameLayers::kFinishEffect)));
  main->AddComponent<engine::AudioListener>();

  GameObject* sun = GameObject::Create("Directional Light");
  sun->GetTransform().SetLocalEulerAngles({50, -30, 0});
  sun->AddComponent<engine::Light>();

  // The higher depth puts the effect camera after the shop camera, so confetti draws over the shop
  // stage.
  PreviewCamera("ShopCamera", kShopStage, GameLayers::kShopStage, 1);
  PreviewCamera("PrtCamera", kFinishStage, GameLayers::kFinishEffect, 2);

  // Confetti over the win panel, seen by the effect camera only.
  GameObject* finish = Named("FinishPrt", nullptr, kFinishStage + Vec3{0, 3, 9});
  // The bursts give 90 pieces at once and 60 more at 0.5, together 150. With the longest lifetime
  // of 2.4 the last piece is gone by 2.9, later than the system's duration of 1.5, so hiding the
  // object at 1.5 would cut pieces off.
  engine::ParticleSettings& confetti = finish->AddComponent<engine::ParticleSystem>()->Settings();
  confetti.duration = 1.5f;
  confetti.lifetime = {1.6f, 2.4f};
  confetti.speed = {4, 8};
  confetti.size = {0.12f, 0.22f};
  confetti.startColor = Color::FromHex(0xffe14d);
  confetti.endColor = Color::FromHex(0xff66c4).WithAlpha(0);
  confetti.endSize = 0.18f;
  confetti.gravity = 0.35f;
  confetti.drag = 0.6f;
  confetti.bursts = {{0, 90}, {0.5f, 60}};
  confetti.shape = engine::ParticleSettings::Shape::Cone;
  confetti.coneAngle = 55;
  finish->GetTransform().SetLocalEulerAngles({-90, 0, 0});
  SetLayerRecursively(*finish, GameLayers::kFinishEffect);
  finish->SetActive(false);
  return finish;
}

// The order of these statements is the layout: preview, spare, gift items, celebration, upgrade
// stage, and inside the last one the effect before the king. A child inserted between them shifts
// the later ones and makes their checks throw; a new one belongs at the end.
void BuildShopStage() {
  GameObject* stage = Named("Shop3DItems", nullptr, kShopStage + Vec3{0, -1.2f, 6});
  Transform& t = stage->GetTransform();
  ShopStage::BuildPreviews(ChildIndex::Expect(*Named("ShopPreview", &t), StagePaths::kShopPreview));
  Named("Spare", &t);  // no screen uses child 1; it keeps the later children at their indices
  ChildIndex::Expect(RewardStage::BuildGiftItems(t), StagePaths::kGiftItems);
  ChildIndex::Expect(RewardStage::BuildCelebration(t), StagePaths::kCelebration);
  GameObject* upgrade = ChildIndex::Expect(Named("UpgradeStage", &t), StagePaths::kUpgradeStage);
  GameObject* effect =
      ChildIndex::Expect(Named("UpgradeEffect", &upgrade->GetTransform()), StagePaths::kUpgradeEffect);
  effect->AddComponent<engine::ParticleSystem>();
  ShopStage::SetUpUpgradeEffect(*effect);
  // The king faces the shop camera and shows only while the random reward picker is open.
  GameObject* king = ChildIndex::Expect(Named("King", &upgrade->GetTransform()), StagePaths::kKing);
  king->GetTransform().SetLocalEulerAngles({0, 180, 0});
  CutsceneFigures::King(*king);
  king->SetActive(false);
  // Comes last so that the previews, the effect and the king are already in the tree and get the
  // shop layer with the rest.
  SetLayerRecursively(*stage, GameLayers::kShopStage);
}

// The canvas and its panels; fills the UiManager's scene fields.
class CanvasBuilder {
 public:
  // Keeps references to the UiManager and the root, so both must outlive the builder. Build() at
  // the end of the file uses a temporary that is gone after its statement.
  CanvasBuilder(UiManager& ui, Transform& root) : ui_(ui), root_(root), sprites_(Sprites::Get()) {}

  void Build() {
    // The slots must exist before the panels are stored by index; a slot that no step fills stays
    // empty.
    ui_.UiPanel.resize(UiManager::kPanelCount);
    // Child order is draw order; the new-gun offer must be child UiPaths::kNewGunPanel of the canvas root.
    // The progress text of the top bar, built late so that it draws over the panels, goes first in
    // LevelTxt.
    InPlay();
    StartOverlay();
    WinPanel();
    LosePanel();
    // This screen and the next are created empty to take their place in the draw order. Their
    // contents come at the end of Build(), because they need the panel from FirstPanel(), which is
    // built later so that it draws above them.
    ui_.UiPanel[UiManager::kShopPanel] = Hidden(UiKit::Screen("ShopPanel", root_, false));
    ui_.UiPanel[UiManager::kOtherPanel] = Hidden(UiKit::Screen("UpgradePanel", root_, false));
    ui_.UiPanel[UiManager::kGiftPanel] = RewardPanels::BuildGiftPanel(root_);
    // The panels created above count towards this one's index, hidden or not, so adding or
    // removing one there makes the check in NewGunPanel() throw. Moving a panel among those below
    // leaves the index alone but changes what it covers.
    NewGunPanel();
    PausePanel();
    FirstPanel();
    ui_.RandomItemPanel = RewardPanels::BuildRandomItemPanel(root_, ui_);
    Coins();
    GameObject* blocker = UiKit::Screen("InputBlocker", root_, false);
    // Draws nothing, but keeps its raycast flag, unlike the fade cover, so that touches land on it
    // while it is active instead of on the panels below.
    blocker->AddComponent<engine::ui::Image>()->SetColor(Color::Clear());
    ui_.UiPanel[UiManager::kInputBlocker] = Hidden(blocker);
    Fade();
    // StartOverlay() and FirstPanel() have filled these two slots by now. Moved above either call,
    // this would pass on an empty slot.
    const ShopScreen::Covered covered{Get(ui_.UiPanel[UiManager::kFirstPanel]),
                                      Get(ui_.UiPanel[UiManager::kStartOverlay])};
    ShopScreen::BuildShop(*Get(ui_.UiPanel[UiManager::kShopPanel]), kRopeColorTable, covered);
    // ShopManager is on the panel once BuildShop() has returned; read any earlier, the component
    // would not be there to dereference.
    ui_.ShopCoinText = Get(ui_.UiPanel[UiManager::kShopPanel])->GetComponent<ShopManager>()->CoinText;
    ShopScreen::BuildUpgrade(*Get(ui_.UiPanel[UiManager::kOtherPanel]), Get(ui_.UpgradeHint), covered);
  }

 private:
  static GameObject* Get(const UiManager::ObjectRef& ref) { return ref.Get(); }
  // Returns its argument so that it can wrap a creation call. The start overlay and the panel of
  // FirstPanel() do not go through it, so they are active from the start.
  static GameObject* Hidden(GameObject* object) {
    object->SetActive(false);
    return object;
  }
  // Leaves the panel at 0.85 of its size. Activating it does not change that, so code that shows
  // it must also bring the scale back to 1.
  static void StartSmall(GameObject& panel) {
    panel.GetTransform().SetLocalScale(Vec3::One() * kPanelPopStart);
  }

  // The listener captures a handle to the UiManager and not this builder, which is gone when the
  // first click comes. If the UiManager has been destroyed by then, the handle tests false and the
  // click does nothing. The action is copied into the listener, so it must not refer to locals of
  // the calling method.
  template <class Fn>
  void OnClick(engine::ui::Button& button, Fn action) {
    button.OnClick().AddListener([ui = engine::Handle<UiManager>(&ui_), action] {
      if (ui) action(*ui);
    });
  }

  // Starts hidden and lets touches through, so that a tap on the badge reaches the button under
  // it. A radius of 35 on a 70 by 70 card makes it a circle.
  engine::ui::Image* Badge(Transform& parent, Vec2 position) {
    engine::ui::Image* badge =
        UiKit::Card("Hint", parent, kTopRight, position, {70, 70}, Palette::Red, Palette::RedDark, 35);
    badge->SetRaycastTarget(false);
    UiKit::Label("Mark", badge->GetTransform(), "!", 50, Color::White(), kCenter, {0, 2}, {60, 60});
    badge->GetGameObject().SetActive(false);
    return badge;
  }

  void FirstPanel() {
    GameObject* hud = UiKit::Screen("FirstPanel", root_, false);
    Transform& t = hud->GetTransform();
    engine::ui::Image* pill =
        UiKit::Card("CoinCounter", t, kTopRight, {-160, -110}, {270, 104}, Palette::Pill, Palette::Pill, 52);
    pill->SetRaycastTarget(false);
    UiKit::Picture("_COINPOS_", pill->GetTransform(), sprites_.Coin(), {0, 0.5f}, {30, 0}, {120, 120});
    ui_.CoinUITxt =
        UiKit::Label("CoinText", pill->GetTransform(), "0", 60, Color::White(), kCenter, {34, 2}, {170, 84});
    ui_.LevelHolderUI =
        UiKit::Picture("LevelHolder", t, PrincessPictures::Get().Holder(), kTop, {0, -112}, {300, 94});
    // Goes in at the front because InPlay(), StartOverlay() and WinPanel() have already pushed
    // their titles. The list then reads progress, in-play, start, win; appending the progress text
    // instead would give each of the four a different index.
    ui_.LevelTxt.insert(ui_.LevelTxt.begin(),
                        UiKit::Label("Progress", ui_.LevelHolderUI->GetTransform(), "1/4", 52, Color::White(),
                                     kCenter, {0, 2}, {240, 76}));
    ui_.UiPanel[UiManager::kFirstPanel] = hud;
  }

  void StartOverlay() {
    GameObject* overlay = UiKit::Screen("StartOverlay", root_, false);
    Transform& t = overlay->GetTransform();
    ui_.logoUI = &UiKit::Picture("Logo", t, sprites_.Logo(), kTop, {0, -430}, {920, 324})->GetGameObject();
    ui_.LevelTxt.push_back(
        UiKit::Label("LevelTitle", t, "Level 1", 104, Color::White(), kTop, {0, -680}, {760, 130}));

    engine::ui::Button* play = UiKit::Button("PlayButton", t, "PLAY", Palette::Green, Palette::GreenDark,
                                             kBottom, {0, 600}, {660, 220});
    OnClick(*play, [](UiManager& ui) { ui.OnPlayBtn(); });
    ui_.playBtn = &play->GetGameObject();
    ui_.handUI = UiKit::Picture("Hand", t, sprites_.Hand(), kBottom, {250, 440}, {210, 210});

    // Groups the secondary buttons under one object, so that they can be shown or hidden together
    // through ui_.Items while the logo, the PLAY button and the hand stay as they are.
    GameObject* items = UiKit::Screen("Items", t, false);
    Transform& it = items->GetTransform();
    engine::ui::Button* shop = UiKit::Button("ShopButton", it, "SHOP", Palette::Blue, Palette::BlueDark,
                                             kBottomLeft, {240, 250}, {400, 180}, sprites_.Gun(0));
    OnClick(*shop, [](UiManager& ui) { ui.OnShopClick(); });
    ui_.shopBtn = &shop->GetGameObject();
    ui_.ShopHint = &Badge(shop->GetTransform(), {-16, -16})->GetGameObject();
    engine::ui::Button* upgrade =
        UiKit::Button("UpgradeButton", it, "UPGRADE", Palette::Purple, Palette::PurpleDark, kBottomRight,
                      {-240, 250}, {400, 180}, sprites_.Star());
    ui_.UpgradeHint = &Badge(upgrade->GetTransform(), {-16, -16})->GetGameObject();
    // Opens the panel directly, with no UiManager method in between. The slot is read at the click
    // and not when the listener is made, which matters because the upgrade panel is created after
    // this overlay.
    OnClick(*upgrade, [](UiManager& ui) {
      if (GameObject* panel = ui.UiPanel[UiManager::kOtherPanel].Get()) panel->SetActive(true);
    });
    engine::ui::Button* settings = UiKit::IconButton("SettingsButton", it, sprites_.Gear(), Palette::Orange,
                                                     Palette::OrangeDark, kTopLeft, {110, -115}, 120);
    engine::ui::Button* sound = Switch("SoundSwitch", it, sprites_.Sound(), {232, -115});
    engine::ui::Button* vibrate = Switch("VibrateSwitch", it, sprites_.Vibrate(), {337, -115});
    OnClick(*settings, [](UiManager& ui) { ui.OnSettingClick(); });
    OnClick(*sound, [](UiManager& ui) { ui.OnSoundClick(); });
    OnClick(*vibrate, [](UiManager& ui) { ui.OnVibrateClick(); });
    ui_.soundUI = sound->GetGameObject().GetComponent<engine::ui::Image>();
    ui_.vibrateUI = vibrate->GetGameObject().GetComponent<engine::ui::Image>();
    engine::ui::Button* skip = UiKit::Button("SkipButton", it, "SKIP \u25B6", Palette::Orange,
                                             Palette::OrangeDark, kTopRight, {-170, -265}, {270, 104});
    OnClick(*skip, [](UiManager& ui) { ui.OnSkipBtnClick(); });
    ui_.Items = items;
    ui_._startPanelBtns = {play, shop, upgrade, settings, sound, skip, vibrate};
    ui_.UiPanel[UiManager::kStartOverlay] = overlay;
  }

  // Both face colours are the same green and the gradient is cleared, so a single SetColor on the
  // image recolours the whole switch. It is built active but at scale zero, out of sight until
  // something scales it up. The two switches are 94 wide with centres at 232 and 337, which leaves
  // 11 between them.
  engine::ui::Button* Switch(const std::string& name, Transform& parent, engine::ui::SpritePtr icon,
                             Vec2 position) {
    engine::ui::Button* button = UiKit::IconButton(name, parent, std::move(icon), Palette::Green,
                                                   Palette::Green, kTopLeft, position, 94);
    auto* face = button->GetGameObject().GetComponent<engine::ui::Image>();
    face->ClearGradient();
    button->GetTransform().SetLocalScale(Vec3::Zero());
    return button;
  }

  // The power row is created right after Top, and the bar before the button inside the row,
  // because the game reads the row and the bar by index. The banner comes last, so it draws over
  // both.
  void InPlay() {
    GameObject* screen = Hidden(UiKit::Screen("InPlayPanel", root_, false));
    StartSmall(*screen);
    Transform& t = screen->GetTransform();
    GameObject* top = UiKit::Screen("Top", t, false);
    engine::ui::Button* pause =
        UiKit::IconButton("PauseButton", top->GetTransform(), sprites_.Pause(), Palette::Blue,
                          Palette::BlueDark, kTopLeft, {110, -115}, 120);
    OnClick(*pause, [](UiManager& ui) { ui.OnPauseClick(); });
    ui_.LevelTxt.push_back(UiKit::Label("LevelTitle", top->GetTransform(), "Level 1", 64, Color::White(),
                                        kTop, {0, -250}, {600, 90}));
    engine::ui::Text* hint = UiKit::Label("FirstShotHint", top->GetTransform(), FirstShotHint::kText, 58,
                                          Color::White(), kTop, {0, -360}, {900, 90});
    hint->SetRaycastTarget(false);  // a tap on an enemy under it is a shot
    hint->GetGameObject().AddComponent<FirstShotHint>();

    Transform& power =
        ChildIndex::Expect(UiKit::Rect("Power", t, kBottom, {0, 190}, {820, 190}), UiPaths::kInPlayPowerRow)
            ->GetTransform();
    engine::ui::Image* track = ChildIndex::Expect(
        UiKit::Card("PowerBar", power, {0, 0.5f}, {330, 0}, {580, 64}, Palette::Pill, Palette::Pill, 32),
        UiPaths::kPowerBar);
    // Works as a gauge from 0 to 20 that the player cannot drag. The track, 580 wide and centred
    // at 330, ends at 620. The button, 180 wide and centred 95 from the right edge of the 820 wide
    // row, begins at 635, so 15 stays free between them.
    auto* slider = track->GetGameObject().AddComponent<engine::ui::Slider>();
    slider->SetRange(0, 20);
    slider->SetInteractable(false);
    auto* fill = UiKit::Fill("Fill", track->GetTransform());
    auto* fillImage = fill->GetGameObject().AddComponent<engine::ui::Image>();
    fillImage->SetColor(Palette::Orange);
    fillImage->SetGradient(Palette::OrangeDark);
    fillImage->SetCornerRadius(32);
    fillImage->SetRaycastTarget(false);
    slider->SetFillRect(fill);
    engine::ui::Button* super =
        UiKit::IconButton("SuperPowerButton", power, sprites_.Power(), Palette::Purple, Palette::PurpleDark,
                          {1, 0.5f}, {-95, 0}, 180);
    OnClick(*super, [](UiManager& ui) { ui.OnSuperPowerClick(); });
    UiKit::OwnSound(*super);
    ui_._gamePlayBtns = {pause, super};
    GameObject* banner =
        &UiKit::Picture("PowerBanner", t, sprites_.Power(), kCenter, {0, 160}, {220, 220})->GetGameObject();
    // Hidden by scale and not by SetActive: the banner is active the whole time its panel is, and
    // shows as soon as its scale grows.
    banner->GetTransform().SetLocalScale(Vec3::Zero());
    ui_._powerEnable = banner;
    ui_.UiPanel[UiManager::kInPlayPanel] = screen;
  }

  // Centred on the card's top edge, so 75 of its 150 height stands above the card.
  engine::ui::Image* Ribbon(Transform& card, const std::string& title, Color color, Color dark) {
    engine::ui::Image* ribbon = UiKit::Card("Ribbon", card, kTop, {0, 0}, {760, 150}, color, dark, 40);
    ribbon->SetRaycastTarget(false);
    UiKit::Label("Title", ribbon->GetTransform(), title, 76, Color::White(), kCenter, {0, 4}, {700, 120});
    return ribbon;
  }

  void WinPanel() {
    GameObject* panel = Hidden(UiKit::Screen("WinPanel", root_, true));
    StartSmall(*panel);
    // Content and the extra coin button are created ahead of their siblings because the game finds
    // them by index. The card therefore draws after the button but does not cover it: the card
    // spans y from -110 to 490 (190 plus or minus 300), the button from -400 to -200.
    Transform& content =
        ChildIndex::Expect(UiKit::Fill("Content", panel->GetTransform()), UiPaths::kWinContent)
            ->GetTransform();
    engine::ui::Button* extra = ChildIndex::Expect(
        UiKit::Button("ExtraCoinButton", content, "x5   125", Palette::Orange, Palette::OrangeDark, kCenter,
                      {0, -300}, {680, 200}, sprites_.Coin()),
        UiPaths::kWinExtraCoinButton);
    UiKit::OwnSound(*extra);
    OnClick(*extra, [](UiManager& ui) { ui.OnExtraCoinClick(); });
    engine::ui::Image* card =
        UiKit::Card("Card", content, kCenter, {0, 190}, {860, 600}, Palette::Card, Palette::CardEdge, 60);
    Transform& c = card->GetTransform();
    Ribbon(c, "LEVEL COMPLETE!", Palette::Green, Palette::GreenDark);
    for (int i = 0; i < 3; ++i) {
      // The middle star is larger and higher than its neighbours. The x positions are -220, 0 and
      // 220; the left star ends at -130 and the middle one begins at -115, which leaves 15 between
      // them.
      const float x = (i - 1) * 220.0f;
      const float size = i == 1 ? 230 : 180;
      UiKit::Picture("Star", c, sprites_.Star(), kCenter, {x, i == 1 ? 60.0f : 30.0f}, {size, size});
    }
    ui_.LevelTxt.push_back(UiKit::Caption("LevelTitle", c, "Level 1", 72, kBottom, {0, 110}, {600, 100}));
    engine::ui::Button* normal = UiKit::Button("NormalCoinButton", content, "CLAIM 25", Palette::Green,
                                               Palette::GreenDark, kCenter, {0, -520}, {440, 140});
    UiKit::OwnSound(*normal);
    // At scale zero the plain claim is out of sight when the panel opens, while the extra coin
    // button shows at once. The UiManager can bring it in through _normalCoinBtn.
    normal->GetTransform().SetLocalScale(Vec3::Zero());
    OnClick(*normal, [](UiManager& ui) { ui.OnNormalCoinClick(); });
    ui_._normalCoinBtn = normal;
    ui_.UiPanel[UiManager::kWinPanel] = panel;
  }

  void LosePanel() {
    GameObject* panel = Hidden(UiKit::Screen("LosePanel", root_, true));
    StartSmall(*panel);
    Transform& content = UiKit::Fill("Content", panel->GetTransform())->GetTransform();
    engine::ui::Image* card =
        UiKit::Card("Card", content, kCenter, {0, 160}, {860, 760}, Palette::Card, Palette::CardEdge, 60);
    Transform& c = card->GetTransform();
    Ribbon(c, "LEVEL FAILED", Palette::Red, Palette::RedDark);
    // Built without a sprite; the UiManager holds the image through LosePranceUI and has to give
    // it one for a picture to show.
    ui_.LosePranceUI = UiKit::Picture("Princess", c, nullptr, kCenter, {0, 20}, {420, 420});
    UiKit::Caption("Plea", c, "She is still in the cage!", 54, kBottom, {0, 90}, {760, 80});
    engine::ui::Button* restart = UiKit::Button("RestartButton", content, "TRY AGAIN", Palette::Orange,
                                                Palette::OrangeDark, kCenter, {0, -400}, {620, 200});
    OnClick(*restart, [](UiManager& ui) { ui.OnRestartBtnClick(); });
    ui_.UiPanel[UiManager::kLosePanel] = panel;
  }

  // Clear in the middle: the offered gun turns there in 3D, drawn by the offer's camera behind the canvas.
  void NewGunPanel() {
    // Has no slot in UiPanel, and its buttons get no listener here: the panel and both buttons are
    // reached through their UiPaths indices. Title and caption come first, which makes the claim
    // button child 2 and the skip button child 3; a further label in front of them would make the
    // checks throw.
    GameObject* panel =
        Hidden(ChildIndex::Expect(UiKit::Screen("NewGunPanel", root_, false), UiPaths::kNewGunPanel));
    panel->AddComponent<engine::ui::Image>()->SetColor(Color::Clear());
    Transform& t = panel->GetTransform();
    UiKit::Label("Title", t, "NEW GUN!", 120, Palette::Orange, kTop, {0, -330}, {860, 150});
    UiKit::Label("Caption", t, "Yours from the next level", 56, Color::White(), kTop, {0, -460}, {860, 80});
    UiKit::OwnSound(
        *ChildIndex::Expect(UiKit::Button("ClaimButton", t, "CLAIM", Palette::Green, Palette::GreenDark,
                                          kBottom, {0, 400}, {600, 200}, sprites_.Star()),
                            UiPaths::kNewGunClaimButton));
    engine::ui::Button* skip =
        ChildIndex::Expect(UiKit::Button("SkipButton", t, "No thanks", Palette::Blue, Palette::BlueDark,
                                         kBottom, {0, 190}, {400, 124}),
                           UiPaths::kNewGunSkipButton);
    // Scale and active state both hold this button back, so both have to change before it can be
    // seen.
    skip->GetTransform().SetLocalScale(Vec3::Zero());
    skip->GetGameObject().SetActive(false);
  }

  void PausePanel() {
    // A screen made with true comes with an Image, which the GetComponent call below relies on;
    // with false it would have to be added first, as NewGunPanel() does.
    GameObject* panel = Hidden(UiKit::Screen("PausePanel", root_, true));
    // The pause button under it stays pressable: it resumes the game.
    panel->GetComponent<engine::ui::Image>()->SetRaycastTarget(false);
    UiKit::Label("Paused", panel->GetTransform(), "PAUSED", 130, Color::White(), kCenter, {0, 120},
                 {800, 160});
    engine::ui::Button* resume =
        UiKit::Button("ResumeButton", panel->GetTransform(), "RESUME", Palette::Green, Palette::GreenDark,
                      kCenter, {0, -120}, {560, 180});
    // The same handler as the pause button, so OnPauseClick() has to tell from the current state
    // which way to switch.
    OnClick(*resume, [](UiManager& ui) { ui.OnPauseClick(); });
    ui_.UiPanel[UiManager::kPausePanel] = panel;
  }

  void Coins() {
    GameObject* parent = UiKit::Screen("_COINS_", root_, false);
    // Lays the coins out in rows of five, 70 apart, on two alternating heights. Coin 7 has column
    // 2 and row 1, which gives x = 0 and y = -240; coin 10 falls back on the place of coin 0. They
    // stay active at scale zero, so none is seen until it is scaled up.
    for (int i = 0; i < CommonHierarchy::kCoinImages; ++i) {
      const float x = static_cast<float>((i % 5) - 2) * 70;
      const float y = -300 + static_cast<float>(i / 5 % 2) * 60;
      UiKit::Picture("Coin", parent->GetTransform(), sprites_.Coin(), kCenter, {x, y}, {96, 96})
          ->GetTransform()
          .SetLocalScale(Vec3::Zero());
    }
  }

  void Fade() {
    // Created as the last child of the root, so it covers the other panels. It starts opaque,
    // hiding the screen until FadeManager changes its colour, and takes no touches, so that once
    // it is clear the panels below still react. The two fade colours differ in alpha alone, which
    // keeps the tint constant during a fade.
    GameObject* fade = UiKit::Screen("FadeImage", root_, false);
    auto* image = fade->AddComponent<engine::ui::Image>();
    image->SetColor(kFadeCover);
    image->SetRaycastTarget(false);
    FadeManager* manager = fade->AddComponent<FadeManager>();
    manager->fadecolor = {kFadeCover, kFadeCover.WithAlpha(0)};
    manager->fadeDuration = 0.6f;
  }

  UiManager& ui_;
  Transform& root_;
  const Sprites& sprites_;
};

}  // namespace

// The managers and stages come before the canvas, and the UiManager's own fields are set before
// CanvasBuilder runs. A failed ChildIndex check is not caught here: it leaves through this method
// and the remaining steps do not run.
void CommonHierarchy::Build(const Setup& setup) {
  BuildSurvivors(setup);
  BuildManagers();
  GameObject* finish = BuildCamerasAndLight(setup);
  BuildShopStage();

  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<engine::ui::Canvas>();
  UiManager* ui = root->AddComponent<UiManager>();
  ui->Level = setup.level;
  ui->PowerSprite = {Sprites::Get().Power(), Sprites::Get().ExplosivePower()};
  ui->LevelHolderPranceSprite = PrincessPictures::Get().BossHolder();
  ui->PranceSprite = PrincessPictures::Get().Caged();
  ui->FinishPrt = finish;
  // The first colour is the green that Switch() paints its buttons with and the second is the grey
  // for off, so swapping them would reverse what the switches tell the player.
  ui->toggleColor = {Palette::Green, kSwitchOff};
  CanvasBuilder(*ui, root->GetTransform()).Build();
}

}  // namespace game
