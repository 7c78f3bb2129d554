#pragma once
// Faults of the system's file calls, for the tests of every step of a save:
// this test binary defines open, fstat, pread, pwrite, ftruncate, fsync,
// close, rename and flock itself, as the system's own (straight system calls), except where a
// test has armed a fault: the nth call of one from then on fails with the
// error asked for, or, for pwrite, writes only part of its bytes.

#include <cerrno>
#include <initializer_list>
#include <vector>

enum class SystemCall { open, pread, pwrite, ftruncate, fsync, close, rename, flock, fstat };

struct SystemFault {
    SystemCall call;
    int nth = 1;        // the first call after arming is 1
    int error = EIO;    // errno of the failing call
    long partial = -1;  // pwrite: write this many bytes and return them instead of failing
};

// Faults armed for as long as it lives.
class ArmedFaults {
public:
    explicit ArmedFaults(std::initializer_list<SystemFault> faults) : ArmedFaults(std::vector<SystemFault>(faults)) {}
    explicit ArmedFaults(const std::vector<SystemFault>& faults);
    ~ArmedFaults();
    ArmedFaults(const ArmedFaults&) = delete;
    ArmedFaults& operator=(const ArmedFaults&) = delete;
};
