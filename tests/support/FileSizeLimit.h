#pragma once

#include <gtest/gtest.h>

#include <sys/resource.h>

#include "core/util/Files.h"

// Lowers the soft file-size limit of this process for one scope, so a write
// stops half way as on a full disk or over a quota. The signal the kernel
// sends for it is ignored, as the programs do, so the write fails with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        cs48213::ignoreFileSizeSignal();
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lowered = old_;
        lowered.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &lowered), 0);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
};
