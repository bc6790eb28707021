/*
 * Holds one record file as an SQLite database on a single connection, db_. open() checks the path,
 * the permissions and the schema, brings folded copies up to date and registers the file in a
 * process-wide list. fetch, add, put, remove and the key lookups run cached prepared statements
 * whose SQL Queries builds once from the layout. Reads into the buffer and adds move position_,
 * which put and remove then use. Related files are attached under their label, so that cascades
 * and exchanges of linked values run as single statements across files, normally inside write().
 */
#include "platform/records/record_file.h"

#include "platform/core/programming_error.h"
#include "platform/core/sleeping.h"
#include "platform/core/write_permission.h"
#include "platform/records/connection.h"
#include "platform/records/leftover_journals.h"
#include "platform/records/path_check.h"
#include "platform/records/row_io.h"
#include "platform/records/schema.h"
#include "platform/records/sql_text.h"
#include "platform/records/sqlite_error.h"
#include "platform/records/statement_use.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace records {

// Owns one prepared statement and finalizes it when destroyed. statements_ maps each SQL text to
// one of these, so clearing that map finalizes every cached statement.
struct RecordFile::Statement {
    explicit Statement(sqlite3_stmt* s) : stmt(s) {}
    ~Statement() { sqlite3_finalize(stmt); }
    sqlite3_stmt* stmt;
};

// The SQL of every operation, built once per file.
struct RecordFile::Queries {
    struct ByKey {
        std::string get, duplicate;
        std::vector<std::string> highest;  // per component
    };
    std::string fetch, add, put, remove;
    std::vector<ByKey> keys;

    // Every text lists the columns in the layout's order, the same order in which add and put bind
    // the buffer's fields. The position placeholder comes last, after put's assignments.
    explicit Queries(const Layout& layout)
    {
        const std::string table = sql::kTable;
        const std::string atPosition = std::string(" WHERE ") + sql::kPosition + " = ?";
        std::string marks, assignments;
        for (const Column& c : layout.columns) {
            marks += marks.empty() ? "?" : ",?";
            assignments += (assignments.empty() ? "" : ",") + sql::quoted(c.name) + " = ?";
        }
        fetch = sql::selectRecord(layout) + atPosition;
        add = "INSERT INTO " + table + " (" + sql::columnList(layout) + ") VALUES (" + marks + ')';
        put = "UPDATE " + table + " SET " + assignments + atPosition;
        remove = "DELETE FROM " + table + atPosition;

        for (const Key& k : layout.keys) {
            const int n = int(k.components.size());
            const std::string inKey = sql::inKeyTest(layout, k);
            const std::string all = sql::equalities(layout, k, 0, n);
            ByKey q;
            // a unique key has one record at most; ordering it would cost a sort
            q.get = sql::selectRecord(layout) + sql::where({all, inKey}) +
                    (k.unique() ? "" : std::string(" ORDER BY ") + sql::kPosition) + " LIMIT 1";
            // Looks for the same key values under another position. A match means the record at
            // that position would not be the key's only one.
            q.duplicate = "SELECT 1 FROM " + table +
                          sql::where({all, std::string(sql::kPosition) + " <> ?", inKey}) + " LIMIT 1";
            // One query per component i gives the highest value of that component among records
            // whose first i components equal the given ones. For example, for key (a, b) and i = 1
            // it gives the greatest b, not above the bound, among records with that a.
            for (int i = 0; i < n; ++i) {
                // bounded by the field's highest value, so that it is a seek even without leading components
                const std::string column = sql::quoted(layout.columns[std::size_t(k.components[std::size_t(i)])].name);
                q.highest.push_back("SELECT " + column + " FROM " + table +
                                    sql::where({sql::equalities(layout, k, 0, i), column + " <= ?", inKey}) +
                                    " ORDER BY " + column + " DESC LIMIT 1");
            }
            keys.push_back(std::move(q));
        }
    }
};

namespace {

// Lists every open RecordFile of the process, without owning them. A successful open() adds the
// file and close() removes it; the mutex guards the vector.
struct OpenFiles {
    std::mutex mutex;
    std::vector<RecordFile*> files;
};

OpenFiles& openFiles()
{
    static OpenFiles registry;
    return registry;
}

// How often the opening thread looks whether the folded copies are made, and after how long
// the observer is told.
constexpr int kUpgradeWaitStepMs = 10;
constexpr auto kUpgradeShownAfter = std::chrono::seconds(1);

// One observer is shared by every file; setUpgradeObserver replaces it. An empty one means that
// nobody is told.
RecordFile::UpgradeObserver& upgradeObserver()
{
    static RecordFile::UpgradeObserver observer;
    return observer;
}

// kFileNotFound for a missing or zero-length file, the refusal of a name that leads to no
// regular file, or no error. Never opens the file itself: closing any descriptor of it would
// drop the process's locks.
RecordError stateOfPath(const std::string& path, struct stat& st)
{
    // Any failure of stat, whatever its errno, counts as a missing file.
    if (::stat(path.c_str(), &st) != 0) return errorOf(kFileNotFound);
    if (RecordError refused = refusalOfPath(st); refused.code != kNoError) return refused;
    // A zero-length file counts as missing too, so attachOnce makes it afresh.
    return st.st_size == 0 ? errorOf(kFileNotFound) : RecordError{};
}

// The rollback journal needs a writable folder beside the file.
bool writable(const std::string& path, const struct stat& st)
{
    return write_permission::mayWrite(path.c_str(), st) && write_permission::mayWriteIn(".");
}

using Links = std::vector<std::pair<int, int>>;

// The child records linked to the parent's values in `parentOld`. When the links lead one of
// the child's optional keys, its in-key test is added so that its partial index serves;
// not for blank values, whose children that key leaves out.
std::string linkedRecords(const Layout& parent, const Layout& child, const Links& links, const void* parentOld)
{
    std::string sql;
    std::vector<int> childColumns;
    bool allBlank = true;
    // Builds one equality per link on the child's column; the caller binds the parent's values in
    // link order.
    for (const auto& [p, c] : links) {
        sql += (sql.empty() ? "" : " AND ") + sql::quoted(child.columns[std::size_t(c)].name) + " = ?";
        childColumns.push_back(c);
        allBlank = allBlank && parent.columns[std::size_t(p)].isBlank(parentOld);
    }
    if (allBlank) return sql;
    for (const Key& k : child.keys) {
        // A key qualifies when it is optional and its leading components are the linked child
        // columns in any order. For example, links to child columns 3 and 1 lead a key on (1, 3,
        // 5) but not one on (1, 5, 3). The first such key is used.
        if (!k.optional() || k.components.size() < childColumns.size()) continue;
        if (std::is_permutation(childColumns.begin(), childColumns.end(), k.components.begin()))
            return sql + " AND " + sql::inKeyTest(child, k);
    }
    return sql;
}

}  // namespace

// The buffer is the caller's record, which reads without a target and every write use.
RecordFile::RecordFile(const Layout& layout, void* buffer)
    : layout_(layout), queries_(std::make_unique<Queries>(layout)), buffer_(buffer)
{
}

// Destruction closes the file, which also takes it out of the open-files registry.
RecordFile::~RecordFile() { close(); }

int RecordFile::open(OpenAccess access)
{
    // Any earlier connection is closed first, so open() may be called again on the same object.
    close();
    const std::string& path = layout_.diskName;
    struct stat st;
    if (RecordError state = stateOfPath(path, st); state.code != kNoError) {
        error_ = state;
        return error_.code;
    }
    const bool write = access == OpenAccess::ReadWrite;
    // Write access is refused before SQLite is asked when the file or the current folder may not
    // be written.
    if (write && !writable(path, st)) return fail(kAccessDenied);

    Connection db = openConnection(path, write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, error_);
    if (!db) return error_.code;
    // SQLite can open a write-protected file read-only despite the read-write flag, so this case
    // is refused as access denied too.
    if (write && sqlite3_db_readonly(db.get(), "main") == 1) return fail(kAccessDenied);
    // A non-zero verdict from schema::check is the code returned; error_ has been filled by the
    // check.
    if (const int verdict = schema::check(db.get(), "main", layout_, error_)) return verdict;
    if (write) {
        if (const int rc = setWriteModes(db.get(), "main"); rc != SQLITE_OK) {
            error_ = errorOfSqlite(rc, path);
            return error_.code;
        }
    }
    // Folded copies are upgraded whenever the file could be written, even for a read-only open.
    if (const int code = bringFoldedCopiesUpToDate(db.get(), write || writable(path, st))) return code;
    // Ownership of the connection passes to db_ only here, after every check has passed.
    db_ = db.release();
    readOnly_ = !write;
    {
        OpenFiles& registry = openFiles();
        std::lock_guard lock(registry.mutex);
        registry.files.push_back(this);
    }
    // SQLite has rolled back a hot journal of the file by now (its first read)
    removeLeftoverJournals(path);
    return 0;
}

int RecordFile::bringFoldedCopiesUpToDate(sqlite3* db, bool mayWrite)
{
    bool current = false;
    // A failure, or copies that are already current, ends the method here; only stale copies go
    // on.
    if (const int code = schema::foldedCopiesCurrent(db, layout_, current, error_); code || current) return code;
    if (!mayWrite) {
        auto unfolded = std::make_unique<Layout>(layout_);
        // unfolded_ keeps a copy of the layout in which no column has folded copies.
        for (Column& c : unfolded->columns) c.folded.clear();
        unfolded_ = std::move(unfolded);
        return 0;
    }
    // Over a large file this takes seconds: made on a connection of its own beside the
    // program, while the opening thread waits without stopping the other windows.
    std::atomic<bool> done = false;
    RecordError error;
    int code = 0;
    // The thread writes only error, code and done. The waiting thread reads error and code after
    // join(), which orders those writes before the reads.
    std::thread upgrade([&] {
        Connection own = openConnection(layout_.diskName, SQLITE_OPEN_READWRITE, error);
        if (!own) {
            code = error.code;
        } else if (const int rc = setWriteModes(own.get(), "main"); rc != SQLITE_OK) {
            error = errorOfSqlite(rc, layout_.diskName);
            code = error.code;
        } else {
            code = schema::upgradeFoldedCopies(own.get(), layout_, error);
        }
        done = true;
    });
    const auto start = std::chrono::steady_clock::now();
    bool told = false;
    while (!done) {
        sleeping::sleepFor(kUpgradeWaitStepMs);
        // The observer is told at most once, after a second of waiting; an upgrade that finishes
        // sooner is never shown.
        if (!told && upgradeObserver() && std::chrono::steady_clock::now() - start >= kUpgradeShownAfter) {
            told = true;
            upgradeObserver()(layout_.diskName, true);
        }
    }
    upgrade.join();
    // The end is told only when the start was, so the calls come in pairs.
    if (told) upgradeObserver()(layout_.diskName, false);
    // error_ takes the thread's failure only; on success it is left as it was.
    if (code) error_ = error;
    return code;
}

void RecordFile::setUpgradeObserver(UpgradeObserver observer) { upgradeObserver() = std::move(observer); }

// Makes the file from the layout without using db_, so the file need not be open.
int RecordFile::create() { return schema::createFile(layout_, error_); }

int RecordFile::rebuildKeys()
{
    Connection own;
    sqlite3* db = db_;
    // When the file is not open, a connection of its own with the write modes does the work and is
    // released on return. Otherwise the open connection is used, whatever its access.
    if (!db) {
        own = openConnection(layout_.diskName, SQLITE_OPEN_READWRITE, error_);
        if (!own) return error_.code;
        if (const int rc = setWriteModes(own.get(), "main"); rc != SQLITE_OK) {
            error_ = errorOfSqlite(rc, layout_.diskName);
            return error_.code;
        }
        db = own.get();
    }
    return schema::rebuildKeys(db, layout_, error_);
}

void RecordFile::close()
{
    // Closing a file that is not open does nothing.
    if (!db_) return;
    {
        OpenFiles& registry = openFiles();
        std::lock_guard lock(registry.mutex);
        std::erase(registry.files, this);
    }
    // Cached statements are finalized and the aliases forgotten before the close; sqlite3_close_v2
    // would otherwise leave the connection pending until its statements are finalized.
    statements_.clear();
    attached_.clear();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    // readOnly_ and unfolded_ return to their state before open.
    readOnly_ = false;
    unfolded_.reset();
}

void RecordFile::forEachOpen(const std::function<void(RecordFile&)>& fn)
{
    std::vector<RecordFile*> files;
    {
        OpenFiles& registry = openFiles();
        std::lock_guard lock(registry.mutex);
        files = registry.files;
    }
    // called without the lock, so that `fn` may close the file
    for (RecordFile* f : files) fn(*f);
}

// Statements are cached by their exact text, so each distinct text is prepared once per
// connection. On failure error_ tells why and null is returned, which StatementUse callers test.
sqlite3_stmt* RecordFile::statement(const std::string& sql)
{
    if (!db_) {
        fail(kFileNotOpen);
        return nullptr;
    }
    if (auto it = statements_.find(sql); it != statements_.end()) return it->second->stmt;
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        failFromSqlite(rc);
        return nullptr;
    }
    statements_.emplace(sql, std::make_unique<Statement>(stmt));
    return stmt;
}

// Both helpers record the failure in error_ and return its code, so a caller can write return
// fail(code).
int RecordFile::fail(int code)
{
    error_ = errorOf(code);
    return code;
}

int RecordFile::failFromSqlite(int sqliteResult)
{
    error_ = errorOfSqlite(sqliteResult, layout_.diskName);
    return error_.code;
}

// Reads the record at pos into record, or into the buffer when record is null. Only a read into
// the buffer moves position_; no row gives kRecordNotFound.
int RecordFile::fetch(Position pos, void* record)
{
    StatementUse s(statement(queries_->fetch));
    if (!s) return error_.code;
    sqlite3_bind_int64(s.get(), 1, pos);
    const int rc = s.step();
    if (rc == SQLITE_DONE) return fail(kRecordNotFound);
    if (rc != SQLITE_ROW) return failFromSqlite(rc);
    readRecord(layout_, s.get(), record ? record : buffer_);
    if (!record) position_ = pos;
    return 0;
}

int RecordFile::add()
{
    StatementUse s(statement(queries_->add));
    if (!s) return error_.code;
    for (std::size_t i = 0; i < layout_.columns.size(); ++i) layout_.columns[i].bind(s.get(), int(i) + 1, buffer_);
    if (const int rc = s.step(); rc != SQLITE_DONE) return failFromSqlite(rc);
    // position_ becomes the new row's rowid, so a put or remove that follows acts on it.
    position_ = sqlite3_last_insert_rowid(db_);
    return 0;
}

int RecordFile::put()
{
    StatementUse s(statement(queries_->put));
    if (!s) return error_.code;
    const int n = int(layout_.columns.size());
    for (int i = 0; i < n; ++i) layout_.columns[std::size_t(i)].bind(s.get(), i + 1, buffer_);
    // The position is the last placeholder, after one placeholder per column.
    sqlite3_bind_int64(s.get(), n + 1, position_);
    if (const int rc = s.step(); rc != SQLITE_DONE) return failFromSqlite(rc);
    // An update that touched no row means no record stood at position_.
    return sqlite3_changes(db_) == 0 ? fail(kRecordNotFound) : 0;
}

int RecordFile::remove()
{
    StatementUse s(statement(queries_->remove));
    if (!s) return error_.code;
    sqlite3_bind_int64(s.get(), 1, position_);
    if (const int rc = s.step(); rc != SQLITE_DONE) return failFromSqlite(rc);
    return sqlite3_changes(db_) == 0 ? fail(kRecordNotFound) : 0;
}

// Looks up the buffer's values of every component of the key. For a non-unique key, the query's
// ORDER BY makes the lowest position among equal records win.
int RecordFile::get(int key)
{
    const Key& k = layout_.keys[std::size_t(key)];
    StatementUse s(statement(queries_->keys[std::size_t(key)].get));
    if (!s) return error_.code;
    bindComponents(layout_, k, 0, int(k.components.size()), buffer_, s.get(), 1);
    const int rc = s.step();
    if (rc == SQLITE_DONE) return fail(kRecordNotFound);
    if (rc != SQLITE_ROW) return failFromSqlite(rc);
    // Column 0 of the record query is the position; readRecord takes the fields after it.
    position_ = sqlite3_column_int64(s.get(), 0);
    readRecord(layout_, s.get(), buffer_);
    return 0;
}

// Returns the index of the first unique key under which a record other than the one at except
// holds the same values as record, or -1. -1 also comes on a failure, which error_ then tells.
int RecordFile::duplicateKey(const void* record, Position except)
{
    for (std::size_t i = 0; i < layout_.keys.size(); ++i) {
        const Key& k = layout_.keys[i];
        // Non-unique keys allow duplicates, and a record outside an optional key is not held by
        // it, so neither case is tested.
        if (!k.unique() || (k.optional() && layout_.outOfKey(k, record))) continue;
        StatementUse s(statement(queries_->keys[i].duplicate));
        if (!s) return -1;
        const int next = bindComponents(layout_, k, 0, int(k.components.size()), record, s.get(), 1);
        // except is bound after the components, at the next free index that bindComponents
        // returns.
        sqlite3_bind_int64(s.get(), next, except);
        const int rc = s.step();
        if (rc == SQLITE_ROW) return int(i);
        if (rc != SQLITE_DONE) {
            failFromSqlite(rc);
            return -1;
        }
    }
    return -1;
}

// Finds the highest value of one integer component among records whose earlier components equal
// those of record, bounded by the column's maxValue. When no record matches, found stays false and
// the return is still 0.
int RecordFile::highestComponent(int key, int component, const void* record, std::int64_t& value, bool& found)
{
    found = false;
    const Key& k = layout_.keys[std::size_t(key)];
    const Column& c = layout_.columns[std::size_t(k.components[std::size_t(component)])];
    if (c.kind != ColumnKind::Integer)
        programmingError("key " + k.name + " of " + layout_.label + " numbers the non-integer field " + c.name);
    StatementUse s(statement(queries_->keys[std::size_t(key)].highest[std::size_t(component)]));
    if (!s) return error_.code;
    const int next = bindComponents(layout_, k, 0, component, record, s.get(), 1);
    sqlite3_bind_int64(s.get(), next, c.maxValue);
    const int rc = s.step();
    if (rc == SQLITE_DONE) return 0;
    if (rc != SQLITE_ROW) return failFromSqlite(rc);
    value = sqlite3_column_int64(s.get(), 0);
    found = true;
    return 0;
}

// Runs body inside a write transaction, or directly when the file is read-only.
int RecordFile::write(const std::function<int()>& body)
{
    if (!db_) return fail(kFileNotOpen);
    if (readOnly_) return body();  // no lock to take
    int code = kNoError;
    const int rc = inWriteTransaction(db_, [&] {
        code = body();
        if (code == kNoError) return SQLITE_OK;
        // a lock met inside is waited for as one at the start; any other failure ends the write
        return code == kLocked ? SQLITE_BUSY : SQLITE_ABORT;
    });
    if (rc == SQLITE_OK) return kNoError;
    if (rc == SQLITE_ABORT && code != kNoError) return code;  // the body's own failure, in error_
    // Any other result comes from SQLite itself and is recorded as its failure.
    return failFromSqlite(rc);
}

// The file is idle when no transaction is open and no statement has been stepped without being
// reset; a file that is not open is idle.
bool RecordFile::isIdle() const
{
    if (!db_) return true;
    // Autocommit off means a transaction is open on the connection.
    if (!sqlite3_get_autocommit(db_)) return false;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db_, nullptr); s; s = sqlite3_next_stmt(db_, s))
        if (sqlite3_stmt_busy(s)) return false;
    return true;
}

int RecordFile::attach(const Layout& related)
{
    if (!db_) return fail(kFileNotOpen);
    // A label that is already attached returns 0 without being checked again.
    if (std::find(attached_.begin(), attached_.end(), related.label) != attached_.end()) return 0;
    // A file whose creation a crash cut short holds nothing once SQLite has rolled it back, as
    // it does on attaching it: then it is missing, and made afresh.
    const int code = attachOnce(related);
    return code == kFileNotFound ? attachOnce(related) : code;
}

int RecordFile::attachOnce(const Layout& related)
{
    const std::string& alias = related.label;
    const std::string& path = related.diskName;
    struct stat st;
    // A related file is attached for writing only when this file was opened for writing.
    bool write = !readOnly_;
    const RecordError state = stateOfPath(path, st);
    if (state.code == kFileNotFound) {
        // A missing or empty related file is made from its layout and is then attached with this
        // file's access.
        if (const int code = schema::createFile(related, error_)) return code;
    } else if (state.code != kNoError) {
        error_ = state;
        return error_.code;
    } else {
        // A related file that may not be written is attached read-only, so that a cascade into
        // it fails as its own write would (the superuser's writes ignore the permissions).
        write = write && writable(path, st);
    }
    {
        StatementUse s(statement("ATTACH DATABASE ? AS " + sql::quoted(alias)));
        if (!s) return error_.code;
        const std::string name = write ? path : "file:" + path + "?mode=ro";
        // SQLITE_TRANSIENT makes SQLite copy the text, because name ends with the block.
        sqlite3_bind_text(s.get(), 1, name.data(), int(name.size()), SQLITE_TRANSIENT);
        if (const int rc = s.step(); rc != SQLITE_DONE) return failFromSqlite(rc);
    }
    // The attached schema is checked as the main one is on open. On any failure it is detached
    // again, so attached_ lists only files that passed.
    int code = schema::check(db_, alias, related, error_);
    if (code == 0 && write) {
        if (const int rc = setWriteModes(db_, alias); rc != SQLITE_OK) code = failFromSqlite(rc);
    }
    if (code != 0) {
        execute(db_, "DETACH DATABASE " + sql::quoted(alias));
        return code;
    }
    attached_.push_back(alias);
    return 0;
}

void RecordFile::detachAll()
{
    // Failures of DETACH are not reported, and attached_ is emptied anyway.
    for (const std::string& alias : attached_) execute(db_, "DETACH DATABASE " + sql::quoted(alias));
    attached_.clear();
}

// Gives every child record linked to parentOld's values the values of parentNew, in one statement
// on the attached child table. When changed is given, it receives the number of rows updated.
int RecordFile::cascadeUpdate(const Layout& child, const std::vector<std::pair<int, int>>& links,
                              const void* parentOld, const void* parentNew, std::int64_t* changed)
{
    // Only a child attached beforehand can be reached; any other gives kFileNotOpen.
    if (std::find(attached_.begin(), attached_.end(), child.label) == attached_.end()) return fail(kFileNotOpen);
    std::string assignments;
    for (const auto& link : links)
        assignments += (assignments.empty() ? "" : ",") + sql::quoted(child.columns[std::size_t(link.second)].name) + " = ?";
    StatementUse s(statement("UPDATE " + sql::quoted(child.label) + '.' + sql::kTable + " SET " + assignments +
                             " WHERE " + linkedRecords(layout_, child, links, parentOld)));
    if (!s) return error_.code;
    int index = 1;
    // The SET placeholders come first in the text, so the new values are bound before the old ones
    // of the WHERE.
    for (const auto& link : links) layout_.columns[std::size_t(link.first)].bind(s.get(), index++, parentNew);
    for (const auto& link : links) layout_.columns[std::size_t(link.first)].bind(s.get(), index++, parentOld);
    if (const int rc = s.step(); rc != SQLITE_DONE) return failFromSqlite(rc);
    if (changed) *changed = sqlite3_changes64(db_);
    return 0;
}

// Deletes every child record linked to parentOld's values in the attached child table; changed
// receives the number of rows deleted.
int RecordFile::cascadeDelete(const Layout& child, const std::vector<std::pair<int, int>>& links,
                              const void* parentOld, std::int64_t* changed)
{
    if (std::find(attached_.begin(), attached_.end(), child.label) == attached_.end()) return fail(kFileNotOpen);
    StatementUse s(statement("DELETE FROM " + sql::quoted(child.label) + '.' + sql::kTable + " WHERE " +
                             linkedRecords(layout_, child, links, parentOld)));
    if (!s) return error_.code;
    int index = 1;
    for (const auto& link : links) layout_.columns[std::size_t(link.first)].bind(s.get(), index++, parentOld);
    if (const int rc = s.step(); rc != SQLITE_DONE) return failFromSqlite(rc);
    if (changed) *changed = sqlite3_changes64(db_);
    return 0;
}

// Swaps one column's value between the records at a and b in one statement: the row at a takes
// recordB's value and the other takes recordA's. Unless exactly two rows change, the result is
// kRecordNotFound.
int RecordFile::exchange(Position a, const void* recordA, Position b, const void* recordB, int column)
{
    const Column& c = layout_.columns[std::size_t(column)];
    const std::string name = sql::quoted(c.name);
    const std::string pos = sql::kPosition;
    StatementUse s(statement("UPDATE " + std::string(sql::kTable) + " SET " + name + " = CASE " + pos +
                             " WHEN ? THEN ? ELSE ? END WHERE " + pos + " IN (?, ?)"));
    if (!s) return error_.code;
    sqlite3_bind_int64(s.get(), 1, a);
    c.bind(s.get(), 2, recordB);
    c.bind(s.get(), 3, recordA);
    sqlite3_bind_int64(s.get(), 4, a);
    sqlite3_bind_int64(s.get(), 5, b);
    if (const int rc = s.step(); rc != SQLITE_DONE) return failFromSqlite(rc);
    return sqlite3_changes(db_) == 2 ? 0 : fail(kRecordNotFound);
}

// Swaps linked values among the children in one UPDATE: children linked to first take second's
// values, and those linked to second take first's.
int RecordFile::exchangeLinked(const Layout& child, const Links& links, const void* first, const void* second)
{
    if (std::find(attached_.begin(), attached_.end(), child.label) == attached_.end()) return fail(kFileNotOpen);
    const std::string ofFirst = '(' + linkedRecords(layout_, child, links, first) + ')';
    const std::string ofSecond = '(' + linkedRecords(layout_, child, links, second) + ')';
    std::string assignments;
    for (const auto& link : links) {
        const std::string column = sql::quoted(child.columns[std::size_t(link.second)].name);
        assignments += (assignments.empty() ? "" : ",") + column + " = CASE WHEN " + ofFirst + " THEN ? ELSE ? END";
    }
    StatementUse s(statement("UPDATE " + sql::quoted(child.label) + '.' + sql::kTable + " SET " + assignments +
                             " WHERE " + ofFirst + " OR " + ofSecond));
    if (!s) return error_.code;
    // each CASE reads the values as they were before the statement: no child is met twice
    int index = 1;
    const auto bindLinks = [&](const void* record) {
        for (const auto& link : links) layout_.columns[std::size_t(link.first)].bind(s.get(), index++, record);
    };
    // For each link in the SET, binds the ofFirst test's values, then second's value for THEN and
    // first's for ELSE, in the text's placeholder order.
    for (const auto& link : links) {
        bindLinks(first);
        layout_.columns[std::size_t(link.first)].bind(s.get(), index++, second);
        layout_.columns[std::size_t(link.first)].bind(s.get(), index++, first);
    }
    // The WHERE follows, with ofFirst's values and then ofSecond's.
    bindLinks(first);
    bindLinks(second);
    if (const int rc = s.step(); rc != SQLITE_DONE) return failFromSqlite(rc);
    return 0;
}

}  // namespace records
