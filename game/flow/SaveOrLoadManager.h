#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace game {

// The player's profile over the save file: twelve typed values under fixed keys. Every read and write is
// one call to the save store; nothing is kept in memory. A missing or unreadable value reads as its
// type's sentinel (-1, -1.0, false, no dictionary), and so does a stored value ProfileRules refuses (out
// of range, not finite, of another type): that one is reported in the log, the profile is kept aside as it
// was, and the value is removed from the store (a dictionary loses only its bad entries).
class SaveOrLoadManager : public engine::Component {
 public:
  using IntBoolMap = std::map<int32_t, bool>;

  static SaveOrLoadManager* instance;

  static constexpr const char* ESFile = "profile.kx";
  static constexpr const char* TagSign = "?tag=";
  static constexpr const char* CoinsTag = "kxZantrowCoins";
  static constexpr const char* LevelTag = "kxZantrowLastLevel";
  static constexpr const char* PowerLeftTag = "kxZantrowPowerLeft";
  static constexpr const char* PlayerIDTag = "kxZantrowPlayerID";
  static constexpr const char* PlayerGunLevelTag = "kxZantrowPlayerGunLevel";
  static constexpr const char* PlayerProjectileIDTag = "kxZantrowPlayerProjectileID";
  static constexpr const char* PlayerGunFireDelayTag = "kxZantrowPlayerGunFireDelay";
  static constexpr const char* PlayerGunPowerTag = "kxZantrowPlayerGunPower";
  static constexpr const char* PlayerGunsTag = "kxZantrowPlayerGuns";
  static constexpr const char* PlayerProjectileTag = "kxZantrowPlayerProjectile";
  static constexpr const char* SoundTag = "kxZantrowSound";
  static constexpr const char* VibrateTag = "kxZantrowVibrate";

  void Awake() override;

  int32_t getInt(const std::string& tag) const;
  float getFloat(const std::string& tag) const;
  bool getBool(const std::string& tag) const;
  std::optional<IntBoolMap> getDicIntBool(const std::string& tag) const;
  void setInt(int32_t value, const std::string& tag);
  void setFloat(float value, const std::string& tag);
  void setBool(bool value, const std::string& tag);
  void setDicIntBool(const IntBoolMap& value, const std::string& tag);

  int32_t Coins() const { return getInt(CoinsTag); }
  void SetCoins(int32_t v) { setInt(v, CoinsTag); }
  int32_t Level() const { return getInt(LevelTag); }
  void SetLevel(int32_t v) { setInt(v, LevelTag); }
  int32_t PowerLeft() const { return getInt(PowerLeftTag); }
  void SetPowerLeft(int32_t v) { setInt(v, PowerLeftTag); }
  int32_t PlayerID() const { return getInt(PlayerIDTag); }
  void SetPlayerID(int32_t v) { setInt(v, PlayerIDTag); }
  int32_t PlayerGunLevel() const { return getInt(PlayerGunLevelTag); }
  void SetPlayerGunLevel(int32_t v) { setInt(v, PlayerGunLevelTag); }
  int32_t PlayerProjectileID() const { return getInt(PlayerProjectileIDTag); }
  void SetPlayerProjectileID(int32_t v) { setInt(v, PlayerProjectileIDTag); }
  float PlayerGunFireDelay() const { return getFloat(PlayerGunFireDelayTag); }
  void SetPlayerGunFireDelay(float v) { setFloat(v, PlayerGunFireDelayTag); }
  float PlayerGunPower() const { return getFloat(PlayerGunPowerTag); }
  void SetPlayerGunPower(float v) { setFloat(v, PlayerGunPowerTag); }
  std::optional<IntBoolMap> PlayerGuns() const { return getDicIntBool(PlayerGunsTag); }
  void SetPlayerGuns(const IntBoolMap& v) { setDicIntBool(v, PlayerGunsTag); }
  std::optional<IntBoolMap> PlayerProjectile() const { return getDicIntBool(PlayerProjectileTag); }
  void SetPlayerProjectile(const IntBoolMap& v) { setDicIntBool(v, PlayerProjectileTag); }
  bool SoundEnable() const { return getBool(SoundTag); }
  void SetSoundEnable(bool v) { setBool(v, SoundTag); }
  bool VibrateEnable() const { return getBool(VibrateTag); }
  void SetVibrateEnable(bool v) { setBool(v, VibrateTag); }

  // The full key of a tag inside the save file.
  static std::string Key(const std::string& tag) { return std::string(ESFile) + TagSign + tag; }
};

}  // namespace game
