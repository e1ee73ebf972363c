// The viewer's rows as they are held: each row's cells come back as they were added, whatever
// their length, also across the blocks that hold them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/viewers/import_file_view.h"

namespace {

TEST(ImportRows, CellsOfEveryLengthComeBackAcrossBlocks) {
  const std::vector<std::vector<std::string>> kinds = {
      {},
      {""},
      {"0123", "", "Østre Ålesund renseanlegg", "<0,5"},
      {std::string(254, 'a'), std::string(255, 'b'), std::string(70000, 'c')},
  };
  const std::vector<std::string> longerThanABlock = {"x", std::string(3u << 20, 'd')};
  import::ImportRows rows;
  // Enough rows that they fill several blocks, one of them too long for a block.
  std::vector<std::vector<std::string>> added;
  for (std::size_t i = 0; i < 400; ++i) added.push_back(i == 200 ? longerThanABlock : kinds[i % kinds.size()]);
  for (const auto& r : added) rows.add(r);
  ASSERT_EQ(rows.size(), added.size());
  for (std::size_t i = 0; i < rows.size(); ++i) ASSERT_EQ(rows.row(i), added[i]) << "row " << i;
  rows.clear();
  EXPECT_TRUE(rows.empty());
}

}  // namespace
