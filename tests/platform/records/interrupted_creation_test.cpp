// A record file whose creation was killed at any step (a crash or a power cut): its next use,
// by its own manager or by a write that reaches it, makes it afresh without a word, and
// nothing is left beside it. A file with committed records stays refused when it is damaged.

#include "platform/records/file_manager.h"

#include "tests/platform/records/test_records.h"
#include "tests/support/killing_vfs.h"
#include "tests/support/recorded_messages.h"

#include <gtest/gtest.h>

namespace {

using namespace records;

class InterruptedCreationTest : public RecordsTest {
protected:
    static QStringList folder()
    {
        return QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    }
    static void clearFolder()
    {
        for (const QString& name : folder()) QFile::remove(name);
    }

    // The file's first use through its manager, as the program's windows use it.
    Level useThroughManager()
    {
        FileManager manager(layout_, &buffer_);
        manager.ERRORS = &errors_;
        manager.Setup();
        manager.MarkOpened();
        const Level level = manager.UseFile();
        manager.Close();
        return level;
    }

    const Layout parentLayout_ = itemBuilder(1, "Parents").build();
    Item parent_;
    test::RecordedMessages messages_;
    ErrorManager errors_;
};

TEST_F(InterruptedCreationTest, AFileWhoseCreationWasKilledAtAnyStepIsMadeAfreshSilently)
{
    struct Case {
        const char* what;
        std::function<void()> create;  // what makes the file, killed at a step
        std::function<void()> use;     // its next use, which must succeed
    };
    const Case cases[] = {
        {"made and used by its own manager", [this] { useThroughManager(); },
         [this] { EXPECT_EQ(useThroughManager(), Level::Benign); }},
        {"made and used by a write of another file that reaches it",
         [this] {
             RecordFile parents(parentLayout_, &parent_);
             if (parents.open(OpenAccess::ReadWrite) == 0) parents.attach(layout_);
         },
         [this] {
             RecordFile parents(parentLayout_, &parent_);
             ASSERT_EQ(parents.open(OpenAccess::ReadWrite), 0);
             EXPECT_EQ(parents.attach(layout_), 0) << parents.lastError().text.toStdString();
             parents.detachAll();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int step = 1;
        for (;; ++step) {
            SCOPED_TRACE("killed before step " + std::to_string(step));
            clearFolder();
            {
                RecordFile parents(parentLayout_, &parent_);
                openNew(parents);
            }
            if (!test::killedDuring(test::beforeStep(step), c.create)) break;
            messages_.clear();
            c.use();
            EXPECT_TRUE(messages_.shown().empty()) << messages_.shown().front().text.toStdString();
            EXPECT_EQ(folder().join(u' ').toStdString(), "ITEMSOFT.TPS PARENTS.TPS");
            RecordFile file(layout_, &buffer_);
            ASSERT_EQ(file.open(OpenAccess::ReadWrite), 0) << file.lastError().text.toStdString();
            EXPECT_EQ(RawConnection("ITEMSOFT.TPS").integers("SELECT count(*) FROM records"),
                      std::vector<std::int64_t>{0});
        }
        // the journal's header and records, the file's pages, their syncs and the journal's deletion
        EXPECT_GT(step, 5);
    }
}

TEST_F(InterruptedCreationTest, ADamagedFileThatHadACommitIsStillRefusedAndLeftAsItIs)
{
    struct Case {
        const char* what;
        std::function<void()> damage;
        int code;
    };
    const Case cases[] = {
        {"cut to its first page", [] { ASSERT_EQ(::truncate("ITEMSOFT.TPS", 4096), 0); }, kDamagedFile},
        {"without its description of the layout",
         [] { RawConnection("ITEMSOFT.TPS").exec("DROP TABLE tolvex_meta"); }, kBadFileStructure},
        {"replaced by a file another program emptied: committed, without any table",
         [] {
             ASSERT_TRUE(QFile::remove(QStringLiteral("ITEMSOFT.TPS")));
             ASSERT_EQ(RawConnection("ITEMSOFT.TPS").exec("CREATE TABLE t (x); DROP TABLE t"), SQLITE_OK);
         },
         kBadFileStructure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearFolder();
        {
            RecordFile file(layout_, &buffer_);
            openNew(file);
            file.write([&] {
                for (int i = 1; i <= 200; ++i) add(file, item(("C" + std::to_string(i)).c_str(), 1, i, "name"));
                return 0;
            });
        }
        c.damage();
        const QByteArray before = bytesOf("ITEMSOFT.TPS");
        RecordFile file(layout_, &buffer_);
        EXPECT_EQ(file.open(OpenAccess::ReadWrite), c.code);
        messages_.clear();
        EXPECT_EQ(useThroughManager(), Level::Fatal);
        EXPECT_EQ(messages_.shown().size(), 1u);
        EXPECT_EQ(bytesOf("ITEMSOFT.TPS"), before);
    }
}

}  // namespace
