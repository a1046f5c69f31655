// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The study window's files when the disk refuses them: Save, Export results and Export samples
// keep the old file, say why in a box and claim no success.

#include "studywin/document.h"
#include "studywin/spreadpanel.h"
#include "studywin/studywindow.h"
#include "studywin_fixture.h"
#include "tests/support/filesizelimit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// What each file was before the action, 29 bytes.
const QByteArray kOld("Edit5\tEdit10\n50\t9,80665\n51\t9\n");

// An action that writes a file: its box when it cannot, what the status bar says when it did.
struct FileAction {
    const char* file;
    std::function<bool(StudyWindow&, const QString&)> write;
    QString cannot;  // %1 the path, %2 the reason
    QString success; // the start of the status on success; empty where none is shown
};

const std::vector<FileAction>& Actions() {
    static const std::vector<FileAction> actions{
        {"t.tsv", [](StudyWindow& w, const QString& path) { return w.SaveFile(path); },
         QStringLiteral("Cannot save %1: %2"), QStringLiteral("Saved")},
        {"results.tsv", [](StudyWindow& w, const QString& path) { return w.ExportResults(path); },
         QStringLiteral("Cannot export to %1: %2"), QStringLiteral("Exported")},
        {"samples.tsv",
         [](StudyWindow& w, const QString& path) { return w.spreadPanel()->ExportSamples(path); },
         QStringLiteral("Cannot export the samples to %1: %2"), QString()},
    };
    return actions;
}

QByteArray Held(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot read)");
}

// An edited table (its title has the *) with the samples of a small spread to export.
class DocumentTest : public OpenWindowTest {
  protected:
    void SetUp() override {
        OpenWindowTest::SetUp();
        ASSERT_TRUE(model().setData(model().index(0, 4), QStringLiteral("60"), Qt::EditRole));
        ASSERT_TRUE(WaitUntilComputed(model()));
        const SpreadRequest request = Edit5Spread(model().Texts(0), QStringLiteral("20"));
        QSignalSpy finished(window_.get(), &StudyWindow::StudyFinished);
        window_->StartSpread(request);
        ASSERT_TRUE(finished.wait(kStepBoundWait));
        ASSERT_NE(window_->spreadPanel()->outcome(), nullptr);
        ASSERT_TRUE(window_->isWindowModified());
    }

    // Each action into its old file in dir, with `write` around it making the write fail for
    // `reason`: no success said or shown, the box names the file and the reason, the old bytes
    // and nothing else remain.
    void ExpectEachRefused(const QString& dir, const QString& reason,
                           const std::function<bool(const std::function<bool()>&)>& write) {
        for (const FileAction& action : Actions()) {
            SCOPED_TRACE(action.file);
            const QString path = QDir(dir).filePath(QString::fromLatin1(action.file));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(kOld), kOld.size());
            file.close();
            const QStringList before =
                QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            window_->statusBar()->clearMessage();
            BoxAnswerer boxes;
            EXPECT_FALSE(write([&] { return action.write(*window_, path); }));
            EXPECT_EQ(boxes.said().join(u'\n').toStdString(),
                      action.cannot.arg(QDir::toNativeSeparators(path), reason).toStdString());
            EXPECT_EQ(Held(path).toStdString(), kOld.toStdString());
            EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      before);
            EXPECT_TRUE(window_->isWindowModified());
            EXPECT_EQ(window_->filePath(), QString());
            if (!action.success.isEmpty()) {
                EXPECT_FALSE(window_->statusBar()->currentMessage().startsWith(action.success));
            }
        }
    }
};

TEST_F(DocumentTest, AWriterThatFailsLeavesNoFalseSuccess) {
    QString full = QString::fromLocal8Bit(std::strerror(ENOSPC));
    window_->SetFileWriter([&full](const QString&, const QByteArray&) { return full; });
    QTemporaryDir dir;
    ExpectEachRefused(dir.path(), full, [](const std::function<bool()>& act) { return act(); });

    // The same actions with the real writer succeed, and Save then says so.
    window_->SetFileWriter(WriteWholeFile);
    for (const FileAction& action : Actions())
        EXPECT_TRUE(action.write(*window_, dir.filePath(QString::fromLatin1(action.file))));
    EXPECT_FALSE(window_->isWindowModified());
    EXPECT_EQ(window_->filePath(), dir.filePath(QStringLiteral("t.tsv")));
    EXPECT_NE(Held(dir.filePath(QStringLiteral("t.tsv"))), kOld);
}

// The real writer when the system refuses the bytes part way, as a full disk does: here the
// process's file size limit, a few bytes.
TEST_F(DocumentTest, AWriteTheSystemRefusesKeepsTheOldFile) {
    QTemporaryDir dir;
    ExpectEachRefused(dir.path(), QString::fromLocal8Bit(std::strerror(EFBIG)),
                      [](const std::function<bool()>& act) {
                          const FileSizeLimit limit(16);
                          return act();
                      });
}

// On a real full file system: a small tmpfs that tests/studywin/full-disk.sh mounts in a mount
// namespace of its own and names in VEKTRANO_FULL_DIR.
TEST_F(DocumentTest, AFullDiskKeepsTheOldFile) {
    const char* dir = std::getenv("VEKTRANO_FULL_DIR");
    if (!dir)
        GTEST_SKIP() << "runs in the test studywin.full_disk, which mounts a small tmpfs for it";
    const QString full = QString::fromLocal8Bit(dir);
    const QString filler = QDir(full).filePath(QStringLiteral("filler"));
    ExpectEachRefused(full, QString::fromLocal8Bit(std::strerror(ENOSPC)),
                      [&](const std::function<bool()>& act) {
                          QFile fill(filler);
                          if (!fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                              return true;
                          const QByteArray block(512, 'x');
                          while (fill.write(block) == block.size()) {
                          }
                          fill.close();
                          const bool written = act();
                          QFile::remove(filler);
                          return written;
                      });
}

} // namespace

namespace {

// The document on a table alone: open, compare, save and the question about unsaved changes,
// with no widget made.
class BareDocumentTest : public StudyTest {
  protected:
    void SetUp() override {
        StudyTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        QObject::connect(&document_, &Document::Said, &document_,
                         [this](const QString& text, int) { said_ << text; });
    }
    void TearDown() override {
        EXPECT_TRUE(QApplication::allWidgets().isEmpty());
        StudyTest::TearDown();
    }
    QString Write(const char* name, const QByteArray& bytes) {
        QString path = dir_.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir_;
    LaunchTableModel model_;
    Document document_{&model_};
    QStringList said_;
};

TEST_F(BareDocumentTest, OpenedResultsAreComparedWithTheRecomputedOnes) {
    // Row 1 holds the climb height its run gives, row 2 one that it does not.
    model_.ReplaceAll({LaunchEntry{LaunchTableModel::DefaultTexts(), {}}});
    ASSERT_TRUE(WaitUntilComputed(model_));
    const QString height = model_.LabelText(0, 3);
    const QByteArray table = "Edit5\tLabel14\n50\t" + height.toUtf8() + "\n50\t1\n";
    Document::Opening opening = Document::Read(Write("stored.tsv", table));
    ASSERT_TRUE(opening.error.isEmpty()) << opening.error.toStdString();
    EXPECT_FALSE(opening.otherSeparator);
    QSignalSpy replaced(&document_, &Document::Replaced);
    document_.Adopt(std::move(opening), false);
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_EQ(model_.rowCount(), 2);
    EXPECT_TRUE(document_.Title().startsWith(QStringLiteral("stored.tsv[*]")));
    ASSERT_TRUE(WaitUntilComputed(model_));
    EXPECT_TRUE(said_.contains(
        QStringLiteral("1 row: the results in the file differ from the recomputed ones")))
        << said_.join(QLatin1Char('|')).toStdString();

    const Document::Opening missing = Document::Read(dir_.filePath(QStringLiteral("none.tsv")));
    EXPECT_TRUE(missing.error.startsWith(QStringLiteral("Cannot open ")))
        << missing.error.toStdString();
}

TEST_F(BareDocumentTest, UnsavedChangesAreKeptUnlessDiscardedOrSaved) {
    document_.New();
    EXPECT_FALSE(document_.modified());
    int asked = 0;
    const auto answer = [&asked](Document::Unsaved unsaved) {
        return [&asked, unsaved] {
            ++asked;
            return unsaved;
        };
    };
    const auto noSave = [] { return false; };
    EXPECT_TRUE(document_.MayDiscard(answer(Document::Unsaved::Cancel), noSave));
    EXPECT_EQ(asked, 0); // nothing to lose: no question
    model_.setData(model_.index(0, 4), QStringLiteral("60"), Qt::EditRole);
    ASSERT_TRUE(document_.modified());
    EXPECT_FALSE(document_.MayDiscard(answer(Document::Unsaved::Cancel), noSave));
    EXPECT_TRUE(document_.MayDiscard(answer(Document::Unsaved::Discard), noSave));
    EXPECT_FALSE(document_.MayDiscard(answer(Document::Unsaved::Save), noSave));
    EXPECT_EQ(asked, 3);

    // A save the disk refuses says why and leaves the changes unsaved.
    document_.SetFileWriter([](const QString&, const QByteArray&) {
        return QStringLiteral("No space left on device");
    });
    const QString path = dir_.filePath(QStringLiteral("t.tsv"));
    EXPECT_EQ(document_.Save(path), QStringLiteral("Cannot save %1: No space left on device")
                                        .arg(QDir::toNativeSeparators(path)));
    EXPECT_TRUE(document_.modified());
    EXPECT_TRUE(document_.path().isEmpty());
    document_.SetFileWriter(WriteWholeFile);
    EXPECT_TRUE(document_.Save(path).isEmpty());
    EXPECT_FALSE(document_.modified());
    EXPECT_EQ(document_.path(), path);
    ASSERT_TRUE(WaitUntilComputed(model_));
}

} // namespace

// A big table tells how far its read has come, in rising steps up to its size, and a progress
// that says stop ends the read with nothing read; the table in the window stays.
TEST_F(BareDocumentTest, AReadTellsItsProgressAndStopsWhenTold) {
    QByteArray table = "Edit4\tEdit5\tLabel14\n";
    constexpr int kRows = 10000;
    for (int i = 0; i < kRows; ++i)
        table += QByteArray::number(5 + i % 10) + "\t50\t1\n";
    const QString path = Write("big.tsv", table);
    std::vector<std::int64_t> told;
    std::int64_t total = -1;
    const Document::Opening opening = Document::Read(path, [&](std::int64_t done, std::int64_t of) {
        told.push_back(done);
        total = of;
        return true;
    });
    ASSERT_TRUE(opening.error.isEmpty()) << opening.error.toStdString();
    EXPECT_EQ(int(opening.read.entries.size()), kRows);
    EXPECT_EQ(opening.read.entries[3].texts[3], u"8");
    ASSERT_EQ(opening.read.stored.size(), std::size_t(kRows));
    EXPECT_EQ(opening.read.stored[0][3], std::optional<std::u16string_view>(u"1"));
    EXPECT_EQ(opening.read.stored[0][0], std::nullopt);
    EXPECT_EQ(total, table.size());
    ASSERT_GE(told.size(), 3u); // every 4096 lines, and at the end
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(told.back(), total);

    model_.ReplaceAll({LaunchEntry{LaunchTableModel::DefaultTexts(), {}}});
    int asked = 0;
    Document::Opening stopped = Document::Read(path, [&asked](std::int64_t, std::int64_t) {
        ++asked;
        return false;
    });
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(stopped.read.cancelled);
    EXPECT_TRUE(stopped.read.entries.empty());
    EXPECT_TRUE(stopped.error.isEmpty());
    EXPECT_EQ(model_.rowCount(), 1);
}
