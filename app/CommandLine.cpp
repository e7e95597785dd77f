/*
 * Turns the argument list into an Options value or an error message, and builds the text for
 * --help. Parsing is table driven: ParseCommandLine splits an argument into a name and an optional
 * value, looks the name up in Flags() and hands the value to that entry's function, which checks
 * and stores it. Conflicts between options are looked at only after the whole list has been read.
 * --validate leaves this path at once and ValidateFiles takes the remaining arguments. Options
 * stored before an error stay in the result, so callers must check Ok() before using them.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "app/PanelOpener.h"

namespace app {

namespace {

// Succeeds only when the whole text is one number that fits T. from_chars skips no leading blanks
// and takes no plus sign, so " 5" and "+5" fail, "12x" fails because ptr stops before end, and an
// overflow fails through ec. For an unsigned T a minus sign fails too. On failure out may be left
// unset, so callers must test the result before reading it.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

struct Flag {
  bool takesValue;
  // The second argument is the text of the value; entries with takesValue false receive "" and
  // ignore it. An entry must leave its option untouched when it returns an error.
  std::function<std::string(Options&, const std::string&)> apply;  // returns an error or ""
};

// The table is built on the first call and shared by later ones, so iterators into it stay valid.
// A new option needs an entry here and a line in HelpText(), which is written by hand.
const std::map<std::string, Flag>& Flags() {
  static const std::map<std::string, Flag> flags = {
      {"--level",
       {true,
        [](Options& o, const std::string& v) -> std::string {
          int n;
          // The order of the tests matters: n has no value until ParseNumber succeeds, and ||
          // stops before reading it otherwise.
          if (!ParseNumber(v, n) || n < 1)
            return "--level needs a level number of 1 or more, not '" + v + "'";
          o.level = n;
          return "";
        }}},
      {"--headless",
       {false,
        [](Options& o, const std::string&) -> std::string {
          o.headless = true;
          return "";
        }}},
      {"--autoplay",
       {false,
        [](Options& o, const std::string&) -> std::string {
          o.autoplay = true;
          return "";
        }}},
      {"--levels",
       {true,
        [](Options& o, const std::string& v) -> std::string {
          int n;
          if (!ParseNumber(v, n) || n < 1)
            return "--levels needs a number of levels of 1 or more, not '" + v + "'";
          o.levels = n;
          return "";
        }}},
      {"--frames",
       {true,
        [](Options& o, const std::string& v) -> std::string {
          int64_t n;
          // Parsed as a signed 64-bit number so that "-5" reads as a number and is then refused by
          // the range test. RunGame relies on n being at least 1 when it casts the count to
          // unsigned.
          if (!ParseNumber(v, n) || n < 1)
            return "--frames needs a whole number of 1 or more, not '" + v + "'";
          o.frames = n;
          return "";
        }}},
      {"--seconds",
       {true,
        [](Options& o, const std::string& v) -> std::string {
          double s;
          // from_chars accepts "inf" and "nan" for a double, and nan would slip past s <= 0
          // because comparisons with it are false; isfinite refuses both.
          if (!ParseNumber(v, s) || !std::isfinite(s) || s <= 0)
            return "--seconds needs a number of seconds above 0, not '" + v + "'";
          o.seconds = s;
          return "";
        }}},
      {"--screenshot",
       {true,
        [](Options& o, const std::string& v) -> std::string {
          // An empty value gets this far when it is written as "--screenshot=", since that counts
          // as a value being given.
          if (v.empty()) return "--screenshot needs a file name";
          o.screenshot = v;
          return "";
        }}},
      {"--screenshot-every",
       {true,
        [](Options& o, const std::string& v) -> std::string {
          double s;
          if (!ParseNumber(v, s) || !std::isfinite(s) || s <= 0)
            return "--screenshot-every needs a number of seconds above 0, not '" + v + "'";
          o.screenshotEvery = s;
          return "";
        }}},
      {"--data-dir",
       {true,
        [](Options& o, const std::string& v) -> std::string {
          if (v.empty()) return "--data-dir needs a directory";
          o.dataDir = v;
          return "";
        }}},
      {"--content-dir",
       {true,
        [](Options& o, const std::string& v) -> std::string {
          if (v.empty()) return "--content-dir needs a directory";
          o.contentDir = v;
          return "";
        }}},
      {"--seed",
       {true,
        [](Options& o, const std::string& v) -> std::string {
          uint64_t n;
          // No range test is needed: the unsigned type already refuses "-1", and 0 is a valid
          // seed.
          if (!ParseNumber(v, n)) return "--seed needs a whole number of 0 or more, not '" + v + "'";
          o.seed = n;
          return "";
        }}},
      {"--reset-profile",
       {false,
        [](Options& o, const std::string&) -> std::string {
          o.resetProfile = true;
          return "";
        }}},
      {"--open",
       {true,
        [](Options& o, const std::string& v) -> std::string {
          // RunGame dereferences the result of FindOpenablePanel for this name without a test, so
          // an unknown name must be stopped here.
          if (!FindOpenablePanel(v))
            return "--open needs one of " + OpenablePanelNames() + ", not '" + v + "'";
          o.openPanel = v;
          return "";
        }}},
      {"--mute",
       {false,
        [](Options& o, const std::string&) -> std::string {
          o.mute = true;
          return "";
        }}},
      {"--help",
       {false,
        [](Options& o, const std::string&) -> std::string {
          o.help = true;
          return "";
        }}},
      {"--version",
       {false,
        [](Options& o, const std::string&) -> std::string {
          o.version = true;
          return "";
        }}},
  };
  return flags;
}

// --validate at args[at]: the arguments after it are the files to check.
std::string ValidateFiles(const std::vector<std::string>& args, size_t at,
                          const std::optional<std::string>& value, Options& options) {
  // Even "--validate=" is refused, because value is then set, though empty.
  if (value) return "--validate takes no value; list the level files after it";
  if (at > 0) return "--validate cannot be combined with other options";
  for (size_t i = at + 1; i < args.size(); ++i) {
    // Anything with a leading dash is taken for a misplaced option, so a file called -a.json has
    // to be passed as ./-a.json.
    if (args[i].rfind("-", 0) == 0)
      return "--validate takes only level files after it, not '" + args[i] + "' (write ./" + args[i] +
             " for a file of that name)";
    options.validateFiles.push_back(args[i]);
  }
  options.validate = true;
  return "";
}

}  // namespace

// Reads the arguments left to right and returns at the first bad one. --help and --version only
// set their fields, so "--help --bogus" is still an error.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  // Counts by the name after splitting and after the -h alias, so "--level=2 --level 3" and "-h
  // --help" both count as repeats.
  std::map<std::string, int> seen;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // Only names with two dashes are split, and at the first equals sign: "--data-dir=/a=b" gives
    // the name --data-dir and the value "/a=b". The value is cut out first because the next
    // assignment shortens name.
    if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    if (name == "-h") name = "--help";
    if (name == "--validate") {
      result.error = ValidateFiles(args, i, value, result.options);
      return result;
    }
    auto it = Flags().find(name);
    if (it == Flags().end()) {
      result.error =
          name.rfind("-", 0) == 0 ? "unknown option '" + name + "'" : "unexpected argument '" + name + "'";
      return result;
    }
    if (++seen[name] > 1) {
      result.error = name + " is given more than once";
      return result;
    }
    const Flag& flag = it->second;
    if (flag.takesValue && !value) {
      if (i + 1 >= args.size()) {
        result.error = name + " needs a value";
        return result;
      }
      // Takes the next argument as it stands, even one with dashes, and moves i past it so the
      // loop does not read it as an option. "--level --mute" therefore fails in the number check
      // with '--mute' as the value.
      value = args[++i];
    } else if (!flag.takesValue && value) {
      result.error = name + " takes no value";
      return result;
    }
    if (std::string error = flag.apply(result.options, value.value_or("")); !error.empty()) {
      result.error = error;
      return result;
    }
  }
  // These checks need the complete options, as the two sides of a conflict may come in either
  // order. They share one error field, so when several apply the last one is reported.
  if (result.options.frames && result.options.seconds) result.error = "give --frames or --seconds, not both";
  if (result.options.openPanel && result.options.autoplay)
    result.error = "--open cannot be combined with --autoplay (the bot starts play itself)";
  if (result.options.screenshotEvery && !result.options.screenshot)
    result.error = "--screenshot-every needs --screenshot FILE";
  if (result.options.levels && !result.options.autoplay)
    result.error = "--levels is for the bot: give --autoplay too";
  return result;
}

// The panel lines come from OpenablePanels(), the table --open is checked against, so the help
// lists exactly the names it accepts. They are spliced between two raw strings, whose line breaks
// and spaces are printed as they stand.
std::string HelpText() {
  std::string panels;
  for (const OpenablePanel& panel : OpenablePanels())
    panels += "                       " + std::string(panel.name) + ": " + std::string(panel.what) + "\n";
  return R"(Usage: knotshot [options]

Knotshot: walk the route, rope the enemies, reach the end.

Options:
  --level N          start at level N instead of the saved one
  --headless         run without a window, pixels or sound device (with no
                     --frames or --seconds it plays the autoplay demo)
  --autoplay         let the bot play the level, print a line on how it went
                     ("LEVEL 2: win in 41.3 s, 17 shots, 8 enemies down"), take the
                     rewards of a win and exit once the next level has started
  --levels N         with --autoplay: play N levels in a row, one line each
                     (default 1); a lost level ends the run
  --frames N         stop after N frames
  --seconds S        stop after S seconds of game time
  --screenshot FILE  save the last frame as a PNG picture (needs rendering)
  --screenshot-every S
                     with --screenshot, also save FILE-0001.png, FILE-0002.png, ... every S
                     seconds of game time (a picture sequence of a cutscene)
  --data-dir DIR     keep the profile and logs in DIR
                     (default: $XDG_DATA_HOME/knotshot or ~/.local/share/knotshot)
  --content-dir DIR  read the levels from DIR/levels (default: $KNOTSHOT_CONTENT_DIR, else
                     ../share/knotshot beside the program, else share/knotshot beside it)
  --seed N           seed the random numbers, for reproducible runs
  --reset-profile    start over with a fresh profile (the old one is kept aside)
  --mute             play no sound (the game still runs its audio)
  --open PANEL       open a menu panel once the start screen is up, as its buttons would:
)" + panels +
         R"(  --help             show this help and exit
  --version          show the version and exit
  --validate [FILE...]
                     check level files and exit: prints "ok: FILE" or each problem (warnings do
                     not fail); without FILE checks every shipped level. Every argument after it
                     is a file; it takes no other option

Exit codes: 0 done (with --autoplay: every level played was won), 1 runtime failure or
(--validate) a level with an error, 2 bad command line, no such --level, no level files
found or a level file that cannot be loaded, 3 the autoplay lost a level (or got nowhere in 5
minutes of game time).
)";
}

}  // namespace app
