// How file names become paths: the exact name when it is there, else the one in its folder that
// differs only in letter case, as a Windows disk leaves names ("ANLEGG.TPS" for "Anlegg.tps").
#include "platform/store/paths.h"

#include <gtest/gtest.h>

#include <fstream>

#include "scratch_dir.h"

namespace {

TEST(PathsTest, AFileIsFoundWhateverTheLetterCaseOfItsName) {
  testing_util::ScratchDir dir;
  for (const char* name : {"ANLEGG.TPS", "MAPFILE.TPS", "mapfile.tps", "Parameter.tps", "PARAMETER.TPS", "ÆRØ.TPS"})
    std::ofstream(dir.file(name)) << "x";
  std::filesystem::create_symlink(dir.file("nowhere"), dir.file("Dangling.tps"));
  struct Case {
    const char* name;
    const char* found;
  } const cases[] = {
      {"Anlegg.tps", "ANLEGG.TPS"},
      {"MapFile.tps", "MAPFILE.TPS"},                    // of several, the first in byte order
      {"Parameter.tps", "Parameter.tps"},                // the exact name before another letter case
      {"ærø.tps", "ÆRØ.TPS"},                            // by the keys' letter case, beyond ASCII
      {"DANGLING.TPS", "Dangling.tps"},                  // a link counts, even one that leads nowhere
      {"Utslippskontroll.tps", "Utslippskontroll.tps"},  // missing: the name as given
      {"Anlegg.tps ", "Anlegg.tps "},                    // a blank more is another name
      {"Anlegg.tp", "Anlegg.tp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(store::resolvePath(dir.file(c.name)), dir.file(c.found));
  }
}

}  // namespace
