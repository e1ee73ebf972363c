// The real program on a settings file far beyond any real one (hundreds of megabytes of blank
// lines), in an address space of a few gigabytes: it says it cannot read the file and goes on,
// instead of running out of memory at start-up.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>

#include "../maintenance/demo_program.h"

namespace fs = std::filesystem;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// The program's memory bounded as a small machine bounds it: its address space to 3 GB (the
// programs started inherit the limit), or, where the address sanitizer reserves far more address
// space than that, its resident size (through the environment `env()` gives).
class MemoryLimit {
 public:
  MemoryLimit() {
    ::getrlimit(RLIMIT_AS, &saved_);
    if (kAddressSanitizer) return;
    rlimit r = saved_;
    r.rlim_cur = rlim_t{3} << 30;
    ::setrlimit(RLIMIT_AS, &r);
  }
  ~MemoryLimit() { ::setrlimit(RLIMIT_AS, &saved_); }
  MemoryLimit(const MemoryLimit&) = delete;
  MemoryLimit& operator=(const MemoryLimit&) = delete;
  static std::string env() {
    return kAddressSanitizer ? "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}hard_rss_limit_mb=1500\" " : "";
  }

 private:
  rlimit saved_{};
};

TEST(SettingsFileTest, AHugeSettingsFileIsSaidNotAnAbort) {
  l2stest::DemoProgram demo("huge-settings");
  ASSERT_EQ(demo.makeDemo(), 0);
  const fs::path ini = demo.dir() / "system" / "Siv2000.ini";
  {
    std::ofstream out(ini, std::ios::binary | std::ios::trunc);
    const std::string block(1 << 20, '\n');
    for (int i = 0; i < 100; ++i) out << block;
  }
  std::ofstream(demo.dir() / "script.txt") << l2stest::waitLimitScriptLine()
                                           << "answer \"Advarsel\" Ok\n"
                                              "answer \"Stop\" Ignore\n"
                                              "answer \"Stop\" Ignore\n"
                                              "window \"Innstillinger\"\n"
                                              "close\n"
                                              "window P1$APPFRAME\n"
                                              "menu \"E&xit\"\n";
  fs::create_directories(demo.dir() / "drive");
  const MemoryLimit limit;
  const int code =
      demo.run(MemoryLimit::env() + "LAB2SIV_DRIVE_ROOT='" + (demo.dir() / "drive").string() + "' '" +
               l2stest::DemoProgram::bin() + "lab2siv' --headless --script script.txt --transcript out.txt 2>err.txt");
  const std::string transcript = demo.transcript();
  EXPECT_EQ(code, 0) << transcript;
  EXPECT_NE(transcript.find("box \"Advarsel\" \"Kan ikke lese innstillingsfila: " + ini.string() +
                            "|File too large (104857600 bytes;"),
            std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("end 0"), std::string::npos) << transcript;
  EXPECT_EQ(fs::file_size(ini), std::uintmax_t{100} << 20) << "never written";
}

}  // namespace
