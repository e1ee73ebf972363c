// The parameter-mapping and place-mapping forms as the laboratory settings window calls them:
// on a thread that holds the laboratory's tables (the import fixture's export), with THR:LAB,
// THR:PR_TYPE and the laboratory and supplier mapping in the thread's buffers.
#include <atomic>
#include <clocale>
#include <functional>
#include <string>
#include <vector>

#include "data/lab/lab_tables.h"
#include "data/use_counters.h"
#include "maintenance/forms/param_form.h"
#include "maintenance/forms/sted_form.h"
#include "platform/store/paths.h"
#include "platform/text/number.h"
#include "sqlite_peek.h"
#include "window_harness.h"

namespace {

using data::FileId;
using l2stest::WindowHarness;
using Strings = std::vector<std::string>;
// Titles of the parameter form and the place form, which the robot waits for and reads controls
// from.
constexpr const char* kParam = "Mapping parametre Lab/Sivra";
constexpr const char* kSted = "Mapping av steder i Kelda/Sivra";

class MapFormsTest : public WindowHarness {
 protected:
  void SetUp() override {
    WindowHarness::SetUp();
    // The laboratories' export is a copy of the import fixture's: the tables are opened
    // exclusively, and tests run side by side.
    export_ = (std::filesystem::current_path() / "lab").string();
    // Both laboratories point at this one copy; the copy keeps the import fixture unchanged while
    // the forms write.
    std::filesystem::copy(LAB2SIV_FIXTURES "/import/lab", export_);
    // The last column is each laboratory's place source; the place test expects "Sted" for KL and
    // "Material" for MA.
    addLabs({{"KL", "Kjemisk lab", export_, "", "Sted"}, {"MA", "Materiallab", export_, "", "Material"}});
    // The type letters set the order of the target list: by letter, then by code.
    addParameters({{"TOT-P", "N", "Totalfosfor"},
                   {"BOF5", "O", "Biologisk oksygenforbruk"},
                   {"SS", "A", "Suspendert stoff"},
                   {"COD", "O", "Kjemisk oksygenforbruk"}});
  }
  void TearDown() override {
    // waitEnd is called only when the robot has not failed, so that a failed test does not also
    // wait on a form that is still open.
    if (!robot.failed()) robot.waitEnd();
    WindowHarness::TearDown();
  }

  void addPlant(const std::string& nr, const std::string& name, int count, const Strings& places) {
    data::Anlegg f;
    f.setName(data::fileName(FileId::Anlegg));
    fill(f, [&] {
      f.clear();
      // setWhole takes a six-character value, which is the width of a plant number.
      f.rec.ANLEGGSNR.setWhole(text::Str<6>(nr));
      f.rec.ANLEGGSNAVN = name;
      // The count is stored apart from the places, so it can be larger than the number of places
      // given, as in the test with 12 and ten places.
      f.rec.ANTALLPRSTEDER = static_cast<std::uint8_t>(count);
      for (std::size_t i = 0; i < places.size(); ++i) f.rec.PRSTED[i] = places[i];
      ASSERT_EQ(f.add(), 0);
    });
  }

  // A form called as the settings window calls it: the laboratory read into the MapLab buffer,
  // its tables held by this thread, THR:LAB and THR:PR_TYPE set; `prepare` fills in the rest.
  void call(void (*form)(), int request, const std::string& lab, const std::string& prType,
            std::function<void(data::ThreadState&)> prepare = {}) {
    // The value is reset to -1 before each call, so a form that never ran leaves -1 and does not
    // keep the previous call's answer.
    response = -1;
    // Copying captures lab, prType, request, form and prepare into the procedure's thread, which
    // outlives this call.
    ASSERT_TRUE(ui::startProcedure([=, this] {
      data::ThreadState& t = data::thr();
      const data::UsedFiles used{FileId::MapLab, FileId::MapLever, FileId::MapParam, FileId::MapSted};
      t.LAB = lab;
      t.PR_TYPE = prType;
      t.MapLab.rec.LAB = lab;
      // A laboratory without a MapLab row leaves a cleared buffer, not a half-filled one from the
      // failed get.
      if (t.MapLab.get(data::MapLab::MAPLABKEY) != 0) t.MapLab.clear();
      data::lab::LabTablesHolder holder;
      // The form runs only once the tables open with 1; otherwise response stays -1, and the
      // test's window wait fails.
      if (data::lab::OpenLabTables(holder, export_, export_ + "/RNX20.dbf") == 1) {
        // prepare runs after the tables are held and before the request is set, so it can read or
        // write records the way the settings window would before calling the form.
        if (prepare) prepare(t);
        // The tests use 1 for new, 2 for change and 3 for delete; the form's action messages bear
        // this out.
        t.ThreadRequest = request;
        form();
        // response is atomic because it is written on the procedure's thread and read on the
        // test's thread after finish().
        response = t.ThreadResponse;
      }
      data::lab::CloseLabTables(holder);
    }));
  }
  // The settings window's "Ny" on the parameter page: a cleared buffer with the laboratory.
  void newParam(const std::string& lab, const std::string& prType) {
    call(maintenance::ParamForm, 1, lab, prType, [lab](data::ThreadState& t) {
      t.MapParam.clear();
      t.MapParam.rec.LAB = lab;
    });
    ASSERT_TRUE(robot.window(kParam));
  }
  // "Ny" on the place page of the supplier row (lab, supplier, plant).
  void newPlace(const std::string& lab, const std::string& supplier, const std::string& plant) {
    // The place form is always called with sample type "U". The supplier row exists only in the
    // buffer and is never stored, and the place buffer gets just the laboratory and supplier.
    call(maintenance::StedForm, 1, lab, "U", [=](data::ThreadState& t) {
      t.MapLever.clear();
      t.MapLever.rec.LAB = lab;
      t.MapLever.rec.LEVERAND = supplier;
      t.MapLever.rec.ANLEGGSNR = plant;
      t.MapSted.clear();
      t.MapSted.rec.LAB = lab;
      t.MapSted.rec.LEVERAND = supplier;
    });
    ASSERT_TRUE(robot.window(kSted));
  }
  bool finish() { return robot.waitEnd(); }

  std::string value(const char* title, const std::string& equate) { return control(title, equate).value; }
  // Each row of a drop list, its cells joined by "|".
  Strings dropRows(const char* title, const std::string& equate) {
    Strings out;
    for (const auto& r : control(title, equate).rows) {
      std::string line;
      // Empty cells still get their separator, so a row whose middle cell is empty reads
      // "code||text".
      for (const auto& c : r.cells) line += (line.empty() ? "" : "|") + c;
      out.push_back(line);
    }
    return out;
  }
  testing_util::Rows stored(FileId id, const std::string& sql) {
    // Reads the file on disk through the resolved path, apart from the buffers the form works on.
    return testing_util::peek(store::resolvePath(data::fileName(id)), sql);
  }

  std::string export_;
  std::atomic<int> response{-1};
};

TEST_P(MapFormsTest, ANewParameterMappingIsPrimedWithFactorOneAndTheWindowsSampleType) {
  newParam("KL", "S");
  EXPECT_EQ(value(kParam, "?ACTIONMESSAGE"), "Ny post vil bli lagret");
  EXPECT_EQ(value(kParam, "?M_P:LAB"), "KL");
  EXPECT_EQ(value(kParam, "?MAP:LABNAVN"), "Kjemisk lab");
  // The sample type "S" passed in is shown by its name.
  EXPECT_EQ(value(kParam, "?LOC:PR_TYPE"), "Slamkontroll");
  // A new mapping starts with factor 1, shown with three decimals and a decimal comma.
  EXPECT_EQ(value(kParam, "?M_P:FAKTOR"), "1,000");
  // Untouched, the primed record is not a change: Cancel closes without a question.
  ASSERT_TRUE(robot.press("?CANCEL"));
  ASSERT_TRUE(finish());
  EXPECT_EQ(response, data::Response::Cancelled);

  newParam("KL", "S");
  ASSERT_TRUE(robot.choose("?M_P:PARAMLAB", "CD"));
  EXPECT_EQ(value(kParam, "?R50:TEKST"), "Analyse CD");
  ASSERT_TRUE(robot.choose("?M_P:PARAMSIV", "Kadmium"));
  EXPECT_EQ(value(kParam, "?LOC:BETEGNELSE"), "Måleverdi Cd");
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(finish());
  EXPECT_EQ(response, data::Response::Completed);
  // SQLite gives the stored real back as "1.0".
  EXPECT_EQ(stored(FileId::MapParam, "SELECT LAB, PRTYPE, PARAMLAB, PARAMSIV, FAKTOR FROM MapParam"),
            (testing_util::Rows{{"KL", "S", "CD", "Kadmium", "1.0"}}));
  // Opened, and so created, though the form never reads it.
  EXPECT_TRUE(std::filesystem::exists(store::resolvePath(data::fileName(FileId::Slamkontroll))));
}

// Qt sets the process locale from the environment; a Norwegian one has a decimal comma. The
// factor reads a comma and a point alike, shows a comma and keeps exactly what was typed.
TEST_P(MapFormsTest, AFactorTypedWithACommaOrAPointUnderEitherLocale) {
  struct Restore {
    // The locale name is copied into a string at once, because the pointer setlocale returns may
    // be overwritten by later setlocale calls. The destructor restores it even when an ASSERT
    // leaves the test early.
    std::string saved = std::setlocale(LC_ALL, nullptr);
    ~Restore() { std::setlocale(LC_ALL, saved.c_str()); }
  } restore;
  struct Case {
    const char* code;
    const char* typed;
    const char* shown;
    const char* stored;
  };
  // Each case is typed text, then what the form shows, then what is stored; e.g. "2.5" shows as
  // "2,500" and is stored as 2.5, and "0.0050" shows as "0,005" and is stored as 0.005.
  const Case cases[] = {{"A1", "0,001", "0,001", "0.001"},
                        {"A2", "2.5", "2,500", "2.5"},
                        {"A3", "0.0050", "0,005", "0.005"},
                        {"A4", "12,25", "12,250", "12.25"}};
  for (const char* locale : {"C", "nb_NO.UTF-8"}) {
    ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale << " is not installed (scripts/install-deps makes it)";
    for (const Case& c : cases) {
      newParam("KL", "U");
      // The locale's first letter is added to the code, e.g. "A1C" and "A1n", so the second
      // locale's mappings do not hit a duplicate key with the first locale's.
      ASSERT_TRUE(robot.type("?M_P:PARAMLAB", std::string(c.code) + locale[0]));
      ASSERT_TRUE(robot.type("?M_P:FAKTOR", c.typed));
      EXPECT_EQ(value(kParam, "?M_P:FAKTOR"), c.shown) << locale << " " << c.typed;
      ASSERT_TRUE(robot.press("?OK"));
      ASSERT_TRUE(finish());
      EXPECT_EQ(stored(FileId::MapParam,
                       std::string("SELECT FAKTOR FROM MapParam WHERE PARAMLAB = '") + c.code + locale[0] + "'"),
                (testing_util::Rows{{c.stored}}))
          << locale << " " << c.typed;
    }
  }
}

TEST_P(MapFormsTest, TheTargetListFollowsTheSampleType) {
  // These four rows come before the parameters for every sample type; their empty middle cell
  // gives the "||".
  const Strings head = {"Ant. Døgn||Antall døgn", "Vannmengde||Vannmengde", "Overløp||Vannmengde i overløp",
                        "N||Næringsstoffer:"};
  newParam("KL", "U");
  EXPECT_EQ(value(kParam, "?LOC:PR_TYPE"), "Utslippskontroll");
  Strings u = head;
  // By type letter, then code.
  for (const char* r : {"SS|A|Suspendert stoff", "TOT-P|N|Totalfosfor", "BOF5|O|Biologisk oksygenforbruk",
                        "COD|O|Kjemisk oksygenforbruk"})
    u.push_back(r);
  EXPECT_EQ(dropRows(kParam, "?M_P:PARAMSIV"), u);
  // The analysis codes of RNX50, ascending, with their texts.
  EXPECT_EQ(dropRows(kParam, "?M_P:PARAMLAB"),
            (Strings{"BOF|Analyse BOF", "CD|Analyse CD",   "DG|Analyse DG",   "OV|Analyse OV",   "PB|Analyse PB",
                     "SCD|Analyse SCD", "SDG|Analyse SDG", "SKD|Analyse SKD", "SPA|Analyse SPA", "SPB|Analyse SPB",
                     "SPH|Analyse SPH", "SS|Analyse SS",   "SSA|Analyse SSA", "SSM|Analyse SSM", "STK|Analyse STK",
                     "STS|Analyse STS", "TP|Analyse TP",   "VM|Analyse VM",   "XX|Analyse XX",   "ZZ|Analyse ZZ"}));
  ASSERT_TRUE(robot.press("?CANCEL"));
  ASSERT_TRUE(finish());

  newParam("KL", "S");
  const Strings s = dropRows(kParam, "?M_P:PARAMSIV");
  // Under "S" the list is the four fixed rows followed by 35 more.
  ASSERT_EQ(s.size(), 4u + 35u);
  EXPECT_EQ(Strings(s.begin(), s.begin() + 4), head);
  EXPECT_EQ(s[4], "TS-tungmetall||Måleverdi TS tungmetall");
  EXPECT_EQ(s[22], "TS-næringsstoff||Måleverdi TS næringsstoff");
  EXPECT_EQ(s.back(), "Temp. maks||Måleverdi Temp. maks");
  ASSERT_TRUE(robot.press("?CANCEL"));
  ASSERT_TRUE(finish());
}

TEST_P(MapFormsTest, TypedValuesOutsideTheListsAreStoredAndAZeroFactorShowsBlank) {
  newParam("KL", "U");
  ASSERT_TRUE(robot.type("?M_P:PARAMLAB", "NYKODE"));
  // A code outside the list finds no text, so the text field stays blank.
  EXPECT_EQ(value(kParam, "?R50:TEKST"), "");
  ASSERT_TRUE(robot.type("?M_P:PARAMSIV", "Tot-N"));
  EXPECT_EQ(value(kParam, "?LOC:BETEGNELSE"), "");
  ASSERT_TRUE(robot.type("?M_P:FAKTOR", "0"));
  // A factor of zero shows as blank, but 0 is still stored.
  EXPECT_EQ(value(kParam, "?M_P:FAKTOR"), "");
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(finish());
  EXPECT_EQ(stored(FileId::MapParam, "SELECT PRTYPE, PARAMLAB, PARAMSIV, FAKTOR FROM MapParam"),
            (testing_util::Rows{{"U", "NYKODE", "Tot-N", "0.0"}}));
}

TEST_P(MapFormsTest, APlaceMappingListsTheSuppliersPlacesByThePlaceSource) {
  addPlant("010101", "Nordby RA", 2, {"Utløp", "Innløp"});
  struct Case {
    const char* lab;
    const char* chosen;
    Strings places;      // the laboratory place list
    const char* stored;  // STEDLAB stored
  };
  // The fixture's requisitioner 100 has the places 01, 02, 03, all of material AVL.
  const Case cases[] = {
      {"KL", "02", {"01|Sted 01", "02|Sted 02", "03|Sted 03"}, "02"},
      {"MA", "AVL", {"AVL|Sted 01"}, "AVL"},
  };
  for (const Case& c : cases) {
    newPlace(c.lab, "100", "010101");
    EXPECT_EQ(value(kSted, "?MAP:STEDKILDE"), c.lab == std::string("KL") ? "Sted" : "Material");
    EXPECT_EQ(value(kSted, "?ANL:ANLEGGSNAVN"), "Nordby RA");
    EXPECT_EQ(dropRows(kSted, "?M_S:STEDLAB"), c.places) << c.lab;
    // The plant's places are sorted, e.g. "Innløp" before "Utløp" though they were given the other
    // way round, and "Slamkontroll" comes after them instead of being sorted in.
    EXPECT_EQ(dropRows(kSted, "?M_S:STEDSIV"), (Strings{"Innløp", "Utløp", "Slamkontroll"}));
    ASSERT_TRUE(robot.choose("?M_S:STEDLAB", c.chosen));
    // For MA the list holds only AVL, named "Sted 01"; choosing it shows that name, while KL's
    // "02" shows "Sted 02".
    EXPECT_EQ(value(kSted, "?LOC:STEDNAVN"), c.lab == std::string("KL") ? "Sted 02" : "Sted 01");
    ASSERT_TRUE(robot.choose("?M_S:STEDSIV", "Utløp"));
    ASSERT_TRUE(robot.press("?OK"));
    ASSERT_TRUE(finish());
    EXPECT_EQ(response, data::Response::Completed);
    EXPECT_EQ(stored(FileId::MapSted,
                     std::string("SELECT LEVERAND, STEDLAB, STEDSIV FROM MapSted WHERE LAB = '") + c.lab + "'"),
              (testing_util::Rows{{"100", c.stored, "Utløp"}}));
  }
}

TEST_P(MapFormsTest, ThePlantsPlacesAreReadToTheTenthAndATypedPlaceIsCutToFifteen) {
  // The count says 12, but only ten places are given, and the fifth is empty.
  addPlant("020202", "Sørby RA", 12, {"K", "J", "I", "H", "", "F", "E", "D", "C", "B med et langt stedsnavn"});
  newPlace("KL", "1000", "020202");
  EXPECT_EQ(dropRows(kSted, "?M_S:STEDSIV"),
            (Strings{"B med et langt", "C", "D", "E", "F", "H", "I", "J", "K", "Slamkontroll"}));
  ASSERT_TRUE(robot.type("?M_S:STEDLAB", "01"));
  ASSERT_TRUE(robot.type("?M_S:STEDSIV", "Et stedsnavn over 15"));
  // "Et stedsnavn ov" is the first 15 characters of what was typed, and that is what gets stored.
  EXPECT_EQ(value(kSted, "?M_S:STEDSIV"), "Et stedsnavn ov");
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(finish());
  EXPECT_EQ(stored(FileId::MapSted, "SELECT STEDSIV FROM MapSted"), (testing_util::Rows{{"Et stedsnavn ov"}}));
}

TEST_P(MapFormsTest, DuplicatesAreRefusedWithTheirKeyDescriptions) {
  addPlant("010101", "Nordby RA", 1, {"Utløp"});
  struct Case {
    const char* title;
    std::function<void()> open;
    std::function<void()> fill;
    const char* key;
  };
  const Case cases[] = {
      {kParam, [this] { newParam("KL", "U"); },
       [this] {
         ASSERT_TRUE(robot.type("?M_P:PARAMLAB", "TP"));
         ASSERT_TRUE(robot.type("?M_P:PARAMSIV", "TOT-P"));
       },
       "Nøkkel på laboratorium og kode i SIVRA"},
      {kSted, [this] { newPlace("KL", "100", "010101"); },
       [this] {
         ASSERT_TRUE(robot.choose("?M_S:STEDLAB", "01"));
         ASSERT_TRUE(robot.choose("?M_S:STEDSIV", "Utløp"));
       },
       "Nøkkel på laboratorium og sted i SIVRA"},
  };
  for (const Case& c : cases) {
    // Pass 0 stores the mapping and pass 1 tries the same one again. Pass 1 has to hit the
    // duplicate key, then cancel and answer No, and the form ends as Cancelled.
    for (int pass = 0; pass < 2; ++pass) {
      c.open();
      c.fill();
      ASSERT_TRUE(robot.press("?OK"));
      if (pass == 1) {
        ASSERT_TRUE(robot.answer("Duplicate Key Error", "Ok"));
        // The message names the key by its description, which differs between the parameter file
        // and the place file.
        EXPECT_TRUE(transcriptHas(std::string("duplicate entry for the key:") + c.key)) << transcript.text();
        ASSERT_TRUE(robot.window(c.title));
        ASSERT_TRUE(robot.press("?CANCEL"));
        ASSERT_TRUE(robot.answer("Update Cancelled", "No"));
      }
      ASSERT_TRUE(finish());
      EXPECT_EQ(response, pass == 0 ? data::Response::Completed : data::Response::Cancelled) << c.title;
    }
  }
  // One row in each file shows that the second pass stored nothing.
  EXPECT_EQ(stored(FileId::MapParam, "SELECT COUNT(*) FROM MapParam"), (testing_util::Rows{{"1"}}));
  EXPECT_EQ(stored(FileId::MapSted, "SELECT COUNT(*) FROM MapSted"), (testing_util::Rows{{"1"}}));
}

TEST_P(MapFormsTest, AChangedFactorIsRewrittenAndDeleteAsksNothingMore) {
  newParam("KL", "U");
  ASSERT_TRUE(robot.type("?M_P:PARAMLAB", "TP"));
  ASSERT_TRUE(robot.type("?M_P:FAKTOR", "0,125"));
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(finish());

  // Reads the stored mapping into the buffer before the form is called, which is what change and
  // delete need; the get has to find it.
  auto current = [](data::ThreadState& t) {
    t.MapParam.clear();
    t.MapParam.rec.LAB = "KL";
    t.MapParam.rec.PRTYPE = "U";
    t.MapParam.rec.PARAMLAB = "TP";
    ASSERT_EQ(t.MapParam.get(data::MapParam::MAPPARAMKEY), 0);
  };
  // Another target: the factor stays as stored.
  call(maintenance::ParamForm, 2, "KL", "U", current);
  ASSERT_TRUE(robot.window(kParam));
  EXPECT_EQ(value(kParam, "?ACTIONMESSAGE"), "Posten vil bli endret");
  // With only the target changed, the factor is shown and kept exactly as stored.
  EXPECT_EQ(value(kParam, "?M_P:FAKTOR"), "0,125");
  ASSERT_TRUE(robot.choose("?M_P:PARAMSIV", "TOT-P"));
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(finish());
  EXPECT_EQ(response, data::Response::Completed);
  EXPECT_EQ(stored(FileId::MapParam, "SELECT PARAMSIV, FAKTOR FROM MapParam"),
            (testing_util::Rows{{"TOT-P", "0.125"}}));

  call(maintenance::ParamForm, 2, "KL", "U", current);
  ASSERT_TRUE(robot.window(kParam));
  ASSERT_TRUE(robot.type("?M_P:FAKTOR", "2,5"));
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(finish());
  EXPECT_EQ(response, data::Response::Completed);
  EXPECT_EQ(stored(FileId::MapParam, "SELECT FAKTOR FROM MapParam"), (testing_util::Rows{{"2.5"}}));

  call(maintenance::ParamForm, 3, "KL", "U", current);
  ASSERT_TRUE(robot.window(kParam));
  // Delete shows its message and removes the row on the first OK, with no question in between.
  EXPECT_EQ(value(kParam, "?ACTIONMESSAGE"), "Tast Ok for å slette");
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(finish());
  EXPECT_EQ(response, data::Response::Completed);
  EXPECT_EQ(stored(FileId::MapParam, "SELECT COUNT(*) FROM MapParam"), (testing_util::Rows{{"0"}}));
}

// The factor is shown and printed through "@n7,3": what it cannot show (beyond its limits, more
// decimals than it shows), or what is not a finite number, never reaches the file; the limits
// themselves do. What the form shows is what is stored.
TEST_P(MapFormsTest, AFactorThePictureCannotShowIsRefusedWithAMessage) {
  const std::string limits = "Faktoren må ligge mellom -99,999 og 999,999.";
  const std::string decimals = "Faktoren kan ha høyst tre desimaler.";
  newParam("KL", "U");
  ASSERT_TRUE(robot.type("?M_P:PARAMLAB", "TP"));
  // The entries hold references to the two message strings above, which live until the end of the
  // test.
  const struct {
    const char* typed;
    const std::string& why;
  } typed[] = {{"123456789", limits}, {"1e308", limits},    {"1e309", limits}, {"inf", limits},
               {"nan", limits},       {"1000", limits},     {"-100", limits},  {"999,9996", limits},
               {"12,3456", decimals}, {"0,0005", decimals}, {"5e-4", decimals}};
  for (const auto& c : typed) {
    SCOPED_TRACE(c.typed);
    // Each value is refused when the field is left: the form shows the previous "1,000" again and
    // keeps focus on the factor.
    ASSERT_TRUE(robot.type("?M_P:FAKTOR", c.typed));
    ASSERT_TRUE(robot.answer("Advarsel", "Ok"));
    EXPECT_TRUE(transcriptHas("\"Faktoren kan ikke lagres: " + std::string(c.typed) + "|" + c.why + "\""));
    EXPECT_EQ(value(kParam, "?M_P:FAKTOR"), "1,000");
    EXPECT_EQ(focus(kParam), "?M_P:FAKTOR");
  }
  // The lower limit itself is accepted and stored exactly.
  ASSERT_TRUE(robot.type("?M_P:FAKTOR", "-99,999"));
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(finish());
  EXPECT_EQ(stored(FileId::MapParam, "SELECT FAKTOR FROM MapParam"), (testing_util::Rows{{"-99.999"}}));

  // A factor another tool stored that the picture cannot show: a mapping left as it was closes
  // with OK and keeps it; a changed one is refused at OK until the factor is one the form shows.
  const struct {
    double stored;
    const char* said;
    const std::string& why;
  } kept[] = {{1000, "1000", limits}, {1e308, "1e+308", limits}, {0.0005, "0.0005", decimals}};
  for (const auto& c : kept) {
    SCOPED_TRACE(c.said);
    const auto storedFactor = [&c](data::ThreadState& t) {
      t.MapParam.clear();
      t.MapParam.rec.LAB = "KL";
      t.MapParam.rec.PRTYPE = "U";
      t.MapParam.rec.PARAMLAB = "TP";
      ASSERT_EQ(t.MapParam.get(data::MapParam::MAPPARAMKEY), 0);
      // PARAMSIV is emptied, so choosing a target later counts as a change.
      t.MapParam.rec.PARAMSIV = "";
      t.MapParam.rec.FAKTOR = c.stored;
      // The out-of-range factor is written straight through the buffer, as another tool would
      // store it.
      ASSERT_EQ(t.MapParam.put(), 0);
    };
    call(maintenance::ParamForm, 2, "KL", "U", storedFactor);
    ASSERT_TRUE(robot.window(kParam));
    ASSERT_TRUE(robot.press("?OK"));
    ASSERT_TRUE(finish());
    EXPECT_EQ(response, data::Response::Completed);
    // The SQL comparison gives "1" when the stored factor still equals the value written, so OK on
    // an unchanged mapping keeps the factor exactly.
    EXPECT_EQ(stored(FileId::MapParam, "SELECT PARAMSIV, FAKTOR = " + text::numberToText(c.stored) + " FROM MapParam"),
              (testing_util::Rows{{"", "1"}}));

    call(maintenance::ParamForm, 2, "KL", "U", storedFactor);
    ASSERT_TRUE(robot.window(kParam));
    ASSERT_TRUE(robot.choose("?M_P:PARAMSIV", "TOT-P"));
    ASSERT_TRUE(robot.press("?OK"));
    ASSERT_TRUE(robot.answer("Advarsel", "Ok"));
    // The message gives the stored factor as numberToText renders it, e.g. "1e+308", and not as
    // the user would type it.
    EXPECT_TRUE(transcriptHas("\"Faktoren kan ikke lagres: " + std::string(c.said) + "|" + c.why + "\""));
    EXPECT_EQ(focus(kParam), "?M_P:FAKTOR");
    // The upper limit is accepted, and it replaces the factor that could not be shown.
    ASSERT_TRUE(robot.type("?M_P:FAKTOR", "999,999"));
    ASSERT_TRUE(robot.press("?OK"));
    ASSERT_TRUE(finish());
    EXPECT_EQ(stored(FileId::MapParam, "SELECT PARAMSIV, FAKTOR FROM MapParam"),
              (testing_util::Rows{{"TOT-P", "999.999"}}));
  }
}

// A factor typed and not left when OK is clicked goes through the entry first: refused, the
// form stays with nothing stored. Left typed when the form is closed, it counts as a change.
TEST_P(MapFormsTest, AFactorStillBeingTypedIsCheckedAtOkAndCountsAsAChange) {
  newParam("KL", "U");
  ASSERT_TRUE(robot.type("?M_P:PARAMLAB", "TP"));
  // edit leaves the text in the field without leaving it, so the check runs only when OK is
  // pressed; "12,3456" has four decimals.
  ASSERT_TRUE(robot.edit("?M_P:FAKTOR", "12,3456"));
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(robot.answer("Advarsel", "Ok"));
  ASSERT_TRUE(robot.window(kParam)) << "the click did not go on to store the mapping";
  EXPECT_EQ(focus(kParam), "?M_P:FAKTOR");
  EXPECT_EQ(stored(FileId::MapParam, "SELECT COUNT(*) FROM MapParam"), (testing_util::Rows{{"0"}}));

  ASSERT_TRUE(robot.edit("?M_P:FAKTOR", "0,5"));
  // Esc with unsaved typing asks whether to store, and Yes stores the typed 0.5.
  ASSERT_TRUE(robot.key("", "Esc"));
  ASSERT_TRUE(robot.answer("Update Cancelled", "Yes"));
  ASSERT_TRUE(finish());
  EXPECT_EQ(stored(FileId::MapParam, "SELECT PARAMLAB, FAKTOR FROM MapParam"), (testing_util::Rows{{"TP", "0.5"}}));

  // In change mode the close box asks too; No keeps the stored factor.
  call(maintenance::ParamForm, 2, "KL", "U", [](data::ThreadState& t) {
    t.MapParam.clear();
    t.MapParam.rec.LAB = "KL";
    t.MapParam.rec.PRTYPE = "U";
    t.MapParam.rec.PARAMLAB = "TP";
    ASSERT_EQ(t.MapParam.get(data::MapParam::MAPPARAMKEY), 0);
  });
  ASSERT_TRUE(robot.window(kParam));
  ASSERT_TRUE(robot.edit("?M_P:FAKTOR", "2"));
  // Closing from the window's close box asks the same question as Esc does.
  ASSERT_TRUE(robot.close());
  ASSERT_TRUE(robot.answer("Update Cancelled", "No"));
  ASSERT_TRUE(finish());
  EXPECT_EQ(response, data::Response::Cancelled);
  // Answering No keeps the 0.5 stored earlier, not the 2 that was typed.
  EXPECT_EQ(stored(FileId::MapParam, "SELECT FAKTOR FROM MapParam"), (testing_util::Rows{{"0.5"}}));
}

// Codes typed into the look-up combos are stored in Windows-1252 too.
TEST_P(MapFormsTest, ACodeTheFileCannotHoldIsRefusedAtOk) {
  newParam("KL", "U");
  // An emoji has no Windows-1252 form, so the code cannot be stored in the file.
  ASSERT_TRUE(robot.type("?M_P:PARAMLAB", "😀"));
  ASSERT_TRUE(robot.type("?M_P:PARAMSIV", "TOT-P"));
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(robot.answer("Advarsel", "Ok"));
  EXPECT_TRUE(transcriptHas("\"Analyse lab har tegn som ikke kan lagres: 😀\""));
  EXPECT_EQ(focus(kParam), "?M_P:PARAMLAB");
  // The refused text is left in the field, so the user can correct it.
  EXPECT_EQ(value(kParam, "?M_P:PARAMLAB"), "😀");
  ASSERT_TRUE(robot.press("?CANCEL"));
  // Answering No closes the form without storing.
  ASSERT_TRUE(robot.answer("Update Cancelled", "No"));
  ASSERT_TRUE(finish());
  EXPECT_EQ(stored(FileId::MapParam, "SELECT COUNT(*) FROM MapParam"), (testing_util::Rows{{"0"}}));
}

TEST_P(MapFormsTest, ThePlaceFormSaysItsOwnDeleteLineAndDeletesOnOk) {
  addPlant("010101", "Nordby RA", 1, {"Utløp"});
  newPlace("KL", "100", "010101");
  ASSERT_TRUE(robot.choose("?M_S:STEDLAB", "01"));
  ASSERT_TRUE(robot.choose("?M_S:STEDSIV", "Utløp"));
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(finish());

  call(maintenance::StedForm, 3, "KL", "U", [](data::ThreadState& t) {
    t.MapLever.clear();
    t.MapLever.rec.LAB = "KL";
    t.MapLever.rec.LEVERAND = "100";
    t.MapSted.clear();
    t.MapSted.rec.LAB = "KL";
    t.MapSted.rec.LEVERAND = "100";
    t.MapSted.rec.STEDLAB = "01";
    t.MapSted.rec.STEDSIV = "Utløp";
    // The place mapping stored above is read by its full key, so that the form deletes that row.
    ASSERT_EQ(t.MapSted.get(data::MapSted::MAPSTEDKEY), 0);
  });
  ASSERT_TRUE(robot.window(kSted));
  // The place form's delete message ends with "!", unlike the parameter form's.
  EXPECT_EQ(value(kSted, "?ACTIONMESSAGE"), "Tast Ok for å slette!");
  EXPECT_EQ(value(kSted, "?LOC:STEDNAVN"), "Sted 01");
  ASSERT_TRUE(robot.press("?OK"));
  ASSERT_TRUE(finish());
  EXPECT_EQ(response, data::Response::Completed);
  EXPECT_EQ(stored(FileId::MapSted, "SELECT COUNT(*) FROM MapSted"), (testing_util::Rows{{"0"}}));
}

// The suite runs once for each window backend.
INSTANTIATE_TEST_SUITE_P(Backends, MapFormsTest, ::testing::ValuesIn(l2stest::windowBackends()), l2stest::backendName);

}  // namespace
