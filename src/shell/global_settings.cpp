/*
 * Keeps the program's global settings in one mutex-guarded value and ties them to the keys of the
 * settings file through a table of SettingDef entries, each with its key, default, reader, writer
 * and change-copier. loadGlobalSettings reads every table key into a snapshot and installs it
 * while keeping the dataset name already held. storeGlobalSettings writes all keys, plus any extra
 * entries, in one call in kWriteOrder. copyChangedSettings merges into another value only the
 * settings that one copy altered relative to a baseline.
 */
#include "shell/global_settings.h"

#include <array>
#include <mutex>
#include <string>

#include "platform/ini/ini.h"
#include "platform/text/number.h"
#include "platform/ui/api/message.h"

namespace shell {
namespace {

// The one shared value; every access takes gMutex, and globals() hands out copies.
std::mutex gMutex;
GlobalSettings gValues;

// The longest text value kept from the file; a longer one is cut to this many bytes before its
// trailing blanks are stripped.
constexpr std::size_t kMaxValue = 1023;

// Strips trailing spaces only; leading spaces and tabs stay.
std::string trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// One settings key: where it lives, its default, and the global it fills.
struct SettingDef {
  const char* key;
  const char* def;
  void (*read)(GlobalSettings&, std::string_view);
  std::string (*write)(const GlobalSettings&);
  // Copies the global from `from` to `to` when it differs between `from` and `before`.
  void (*takeChanged)(const GlobalSettings& from, const GlobalSettings& before, GlobalSettings& to);
};

// Compared with ==, so each member type needs equality. Because each member is merged on its own,
// a setting that `to` changed itself stays unless `from` changed that same setting.
template <auto Member>
void takeChanged(const GlobalSettings& from, const GlobalSettings& before, GlobalSettings& to) {
  if (!(from.*Member == before.*Member)) to.*Member = from.*Member;
}

// Reading keeps at most kMaxValue bytes and then trims trailing spaces; writing gives the member's
// str().
template <auto Member>
constexpr SettingDef text(const char* key, const char* def) {
  return {
      key, def,
      [](GlobalSettings& g, std::string_view v) { g.*Member = trimmed(v.substr(0, std::min(v.size(), kMaxValue))); },
      [](const GlobalSettings& g) { return (g.*Member).str(); }, takeChanged<Member>};
}

// A switch is the value read as a number and kept in one byte; an empty value reads as 0.
std::uint8_t toByte(std::string_view v) {
  const double d = text::toNumber(v);
  // Values outside ±1e15 become 0; the rest are truncated toward zero and masked, so 2.7 gives 2,
  // 257 gives 1 and -1 gives 255.
  const long long n = (d > -1e15 && d < 1e15) ? static_cast<long long>(d) : 0;
  return static_cast<std::uint8_t>(n & 0xFF);
}

// Switches default to "1" and are written back as their unsigned number, not as a character.
template <auto Member>
constexpr SettingDef byte(const char* key) {
  return {key, "1", [](GlobalSettings& g, std::string_view v) { g.*Member = toByte(v); },
          [](const GlobalSettings& g) { return std::to_string(unsigned{g.*Member}); }, takeChanged<Member>};
}

// Section "PROVEX", in the order the frame reads them.
const std::array<SettingDef, 14> kSettings = {{
    text<&GlobalSettings::IMPORTFILE>("Importfile", data::kDefaultImportFile),
    text<&GlobalSettings::LAB>("Lab", ""),
    text<&GlobalSettings::LEVERAND1>("Leverand1", ""),
    text<&GlobalSettings::LEVERAND2>("Leverand2", ""),
    byte<&GlobalSettings::UTSLKTR>("UtslKtr"),
    byte<&GlobalSettings::TUNGMETIUTSL>("TungmetiUtsl"),
    byte<&GlobalSettings::SLAMKTR>("SlamKtr"),
    byte<&GlobalSettings::OVERSKRIVES>("Overskrives"),
    byte<&GlobalSettings::LOGSLETT>("Logslett"),
    text<&GlobalSettings::PRTYPE>("PrType", data::kDefaultDischargeSampleType),
    text<&GlobalSettings::PR_METODE>("Pr_metode", data::kDefaultSamplingMethod),
    text<&GlobalSettings::PR_TYPE_TUNGMETALL>("Pr_type_tungmetall", data::kDefaultSludgeSampleType),
    text<&GlobalSettings::PR_TYPE_NAERINGSSTOFF>("Pr_type_naeringsstoff", data::kDefaultSludgeSampleType),
    text<&GlobalSettings::PR_TAKINGSTED>("Pr_takingsted", ""),
}};

// Kept out of kSettings, so it is written but never read by loadGlobalSettings or merged by
// copyChangedSettings.
const SettingDef kDatasetName = text<&GlobalSettings::DATASETT_NAVN>("Datasett", "");

// The order "Avslutt" writes them in: "Importfile" after the switches, "Datasett" after it.
const std::array<const SettingDef*, 15> kWriteOrder = {&kSettings[1],  &kSettings[2],  &kSettings[3], &kSettings[4],
                                                       &kSettings[5],  &kSettings[6],  &kSettings[7], &kSettings[8],
                                                       &kSettings[0],  &kDatasetName,  &kSettings[9], &kSettings[10],
                                                       &kSettings[11], &kSettings[12], &kSettings[13]};

}  // namespace

GlobalSettings globals() {
  std::lock_guard lock(gMutex);
  return gValues;
}

void setGlobals(const GlobalSettings& values) {
  std::lock_guard lock(gMutex);
  gValues = values;
}

// Runs `change` while the lock is held, so the edit is one step for the other accessors; `change`
// must not call globals, setGlobals or editGlobals, because std::mutex is not recursive.
void editGlobals(const std::function<void(GlobalSettings&)>& change) {
  std::lock_guard lock(gMutex);
  change(gValues);
}

void copyChangedSettings(const GlobalSettings& mine, const GlobalSettings& before, GlobalSettings& to) {
  for (const SettingDef& s : kSettings) s.takeChanged(mine, before, to);
}

void loadGlobalSettings() {
  const ini::Contents file = ini::read(kSettingsFile);
  // A read problem is reported, but the load goes on.
  if (!file.problem().empty())
    ui::message("Kan ikke lese innstillingsfila: " + ini::resolve(kSettingsFile).string() + "|" + file.problem() +
                    "|Innstillingene blir ikke lagret når programmet avsluttes.",
                "Advarsel", ui::Icon::Information);
  GlobalSettings g = globals();
  for (const SettingDef& s : kSettings) s.read(g, file.value(kSettingsSection, s.key, s.def));
  // The values are read outside the lock and installed in one locked step. DATASETT_NAVN comes
  // from the shared value at that moment, so a dataset name set in between is not overwritten by
  // the snapshot.
  editGlobals([&g](GlobalSettings& cur) {
    g.DATASETT_NAVN = cur.DATASETT_NAVN;
    cur = g;
  });
}

// Writes a snapshot of the current values, with the `also` entries after the settings in the same
// call; on failure the user is told and false is returned.
bool storeGlobalSettings(std::vector<ini::Entry> also) {
  const GlobalSettings g = globals();
  // One replacement of the shared file for all keys, not one per key.
  std::vector<ini::Entry> entries;
  for (const SettingDef* s : kWriteOrder) entries.push_back({kSettingsSection, s->key, s->write(g)});
  for (auto& e : also) entries.push_back(std::move(e));
  if (std::string why; !ini::putValues(kSettingsFile, entries, &why)) {
    ui::message("Kan ikke lagre innstillingene i fila: " + ini::resolve(kSettingsFile).string() + "|" +
                    (why.empty() ? std::string("Fila kan ikke skrives.") : why),
                "Advarsel", ui::Icon::Information);
    return false;
  }
  return true;
}

}  // namespace shell
