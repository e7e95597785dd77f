/*
 * Sends messages through constant Log sources and checks what arrives, either at a LogCapture or
 * on stderr through the default sink. The sink is shared by all sources, so a test that replaces
 * it has to put the old one back, or later tests would lose their output.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LogCapture.h"

namespace {

using engine::Log;
using engine::LogLevel;
using testsupport::LogCapture;

constexpr Log kRope("Rope");
constexpr Log kSaves("SaveStore");

TEST(Log, EachLevelReachesTheSinkWithItsSourceAndFormattedText) {
  LogCapture capture;
  kRope.Info("%d particles", 12);
  // Refused logs at Warning level and builds the sentence itself from the source, the object's
  // name and the formatted reason.
  kRope.Refused("Line", "length %g", -1.5);
  kSaves.Error("'%s': %s", "profile.json", "no space left");
  const std::vector<engine::LogRecord> records = capture.Records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].level, LogLevel::Info);
  EXPECT_EQ(records[1].level, LogLevel::Warning);
  EXPECT_EQ(records[2].level, LogLevel::Error);
  EXPECT_EQ(records[1].source, "Rope");
  EXPECT_EQ(records[2].source, "SaveStore");
  EXPECT_EQ(capture.Messages(),
            (std::vector<std::string>{"12 particles", "Rope on \"Line\": length -1.5 refused",
                                      "'profile.json': no space left"}));
  EXPECT_EQ(capture.Messages(LogLevel::Warning),
            (std::vector<std::string>{"Rope on \"Line\": length -1.5 refused"}));
}

// Every level reads the same on stderr: the program's name, the message, one line.
TEST(Log, TheDefaultSinkWritesOneLinePerRecordToStderr) {
  testing::internal::CaptureStderr();
  kRope.Warning("%s refused", "damping");
  // The percent sign arrives as an argument. It has to come out unchanged, which would fail if the
  // finished text were used as a format again.
  kSaves.Error("%s", "a message of 100% length");
  // An empty message still gives a line of its own, with just the program's name.
  kRope.Info("%s", "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "knotshot: damping refused\nknotshot: a message of 100% length\nknotshot: \n");
}

TEST(Log, ACaptureEndsByPuttingBackTheSinkItReplaced) {
  testing::internal::CaptureStderr();
  {
    LogCapture outer;
    {
      // Captures nest: the inner one takes the records until its scope ends, then the outer one
      // receives them again. They have to end in the reverse order of their creation.
      LogCapture inner;
      kRope.Warning("to the inner");
      EXPECT_EQ(inner.Messages(), std::vector<std::string>{"to the inner"});
    }
    kRope.Warning("to the outer");
    EXPECT_EQ(outer.Messages(), std::vector<std::string>{"to the outer"});
  }
  kRope.Warning("to stderr");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "knotshot: to stderr\n");

  // An empty sink drops every record, so not even the default output on stderr appears. SetSink
  // hands back the sink it replaced, which is needed to restore it below.
  const engine::LogSink previous = Log::SetSink({});
  testing::internal::CaptureStderr();
  kRope.Warning("dropped");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  Log::SetSink(previous);
}

// A background thread (the app-services check) logs while the main thread does: no record is lost or torn.
TEST(Log, RecordsFromSeveralThreadsArriveWhole) {
  LogCapture capture;
  constexpr int kThreads = 4;
  constexpr int kEach = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kEach; ++i)
        kRope.Warning("thread %d record %d of a message long enough to tear", t, i);
    });
  // All threads must be joined before the messages are read, or the count of 4 * 200 = 800 could
  // come up short.
  for (std::thread& thread : threads) thread.join();
  // Holds the record number expected next from each thread. Threads may interleave freely, but
  // within one the numbers must run from 0 to 199 without a gap.
  std::vector<int> next(kThreads, 0);
  const std::vector<std::string> messages = capture.Messages();
  ASSERT_EQ(messages.size(), static_cast<size_t>(kThreads * kEach));
  for (const std::string& message : messages) {
    int t = -1;
    int i = -1;
    ASSERT_EQ(std::sscanf(message.c_str(), "thread %d record %d", &t, &i), 2) << message;
    ASSERT_TRUE(t >= 0 && t < kThreads) << message;
    EXPECT_EQ(i, next[static_cast<size_t>(t)]++) << "each thread's records keep their order";
    // sscanf has read only the front of the message; comparing the full text also catches a tail
    // mixed with another thread's record.
    EXPECT_EQ(message, "thread " + std::to_string(t) + " record " + std::to_string(i) +
                           " of a message long enough to tear");
  }
}

}  // namespace
