#pragma once

namespace tirvex {

class Database;

// One read transaction over a run of reads: they take the file's shared lock once and see one
// moment. Deferred, so it never takes the write lock; within a running transaction it adds nothing.
// Only reads belong in it.
class ReadScope {
public:
    explicit ReadScope(Database& db);
    ~ReadScope();
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

private:
    Database& db_;
    bool owned_;
};

}  // namespace tirvex
