// Slim reader/writer locks: readers share, a writer excludes everyone, and
// a static SRWLOCK_INIT lock is ready without a call.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

SRWLOCK fresh = SRWLOCK_INIT;

TEST(SrwLocks, ReadersShareAndAWriterExcludes) {
  // Two rounds: the static lock first, then null, which selects a local lock set up by
  // InitializeSRWLock.
  for (SRWLOCK* lock : {&fresh, (SRWLOCK*)nullptr}) {
    SRWLOCK initialised;
    if (!lock) {
      InitializeSRWLock(&initialised);
      lock = &initialised;
    }
    AcquireSRWLockShared(lock);
    // A second shared hold, which is why two shared releases follow before the exclusive acquire;
    // with one left, that call would block.
    EXPECT_TRUE(TryAcquireSRWLockShared(lock));
    EXPECT_FALSE(TryAcquireSRWLockExclusive(lock));
    ReleaseSRWLockShared(lock);
    ReleaseSRWLockShared(lock);
    AcquireSRWLockExclusive(lock);
    EXPECT_FALSE(TryAcquireSRWLockShared(lock));
    EXPECT_FALSE(TryAcquireSRWLockExclusive(lock));
    ReleaseSRWLockExclusive(lock);
    EXPECT_TRUE(TryAcquireSRWLockExclusive(lock));
    ReleaseSRWLockExclusive(lock);
  }
}

TEST(SrwLocks, AWriterWaitsForTheReaderOfAnotherThread) {
  SRWLOCK lock = SRWLOCK_INIT;
  std::atomic<int> stage{0};
  AcquireSRWLockShared(&lock);
  std::thread writer([&] {
    stage = 1;
    AcquireSRWLockExclusive(&lock);
    stage = 2;
    ReleaseSRWLockExclusive(&lock);
  });
  while (stage == 0) std::this_thread::yield();
  // Stage 1 is stored before the writer asks for the lock, so these yields give it the chance to
  // get in wrongly.
  for (int i = 0; i < 1000; ++i) std::this_thread::yield();
  EXPECT_EQ(stage, 1) << "the writer got in beside a reader";
  // Must come before join, as the writer can't end while the reader holds the lock.
  ReleaseSRWLockShared(&lock);
  writer.join();
  EXPECT_EQ(stage, 2);
}

}  // namespace
