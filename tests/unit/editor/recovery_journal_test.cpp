// The recovery file of one document, replayed on the file the document was loaded from, gives
// back its text byte for byte.

#include "editor/recovery_format.h"
#include "editor/recovery_journal.h"
#include "editor/recovery_store.h"
#include "system/private_files.h"
#include "unit/editor/document_commands_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

class RecoveryJournalTest : public DocumentCommandsFixture
{
protected:
    // The name passed here is the one FileBytes() reads back, so the two must stay the same. The
    // document owns the journal, and the attach comes after the load, so what follows is recorded
    // against the loaded text.
    void Attach(bool snapshotFirst)
    {
        m_doc->m_journal =
            std::make_unique<RecoveryJournal>(*m_doc, m_store, "1.journal", snapshotFirst);
    }

    // The journal writes now, and the store finishes.
    void Flush()
    {
        m_now += 10.0;
        // The cast is unchecked and relies on Attach() having put a RecoveryJournal in this
        // document. The clock member only grows, so a second flush in the same test gets a later
        // time than the first.
        static_cast<RecoveryJournal*>(m_doc->m_journal.get())->Advance(m_now, true);
        // Without this wait FileBytes() could read the file before the store has finished writing
        // it.
        m_store.WaitUntilIdle();
    }

    std::string FileBytes()
    {
        std::string bytes;
        ReadPrivateFile(m_store.Folder() + "/1.journal", &bytes);
        return bytes;
    }

    // The document the bytes give back, built the way a restore builds it; false when they
    // do not.
    static bool Replay(const std::string& bytes, Document* replayed)
    {
        RecoveryContents contents;
        if (!ParseRecoveryFile(bytes, &contents)) {
            return false;
        }
        // A file base holds no text of its own: the lines come from the path on disk, so the test
        // must not have saved over that file. A snapshot carries its lines itself and needs no
        // load.
        if (contents.header.base == RecoveryHeader::Base::File &&
            !Load(*replayed, contents.header.path)) {
            return false;
        }
        if (contents.header.base == RecoveryHeader::Base::Snapshot) {
            FillFromSnapshot(*replayed, contents.lines);
        }
        // Loading sets both from the file on disk, so the recorded values must be put in after it,
        // or a change of encoding or line ending would be lost.
        replayed->m_lineEnding = contents.lineEnding;
        replayed->m_encoding = contents.encoding;
        return ReplayRecoveryEdits(*replayed, contents.edits);
    }

    // A failed ASSERT here leaves only this helper; the calling test carries on with its next
    // step.
    void ExpectReplayGivesTheText(const std::string& label)
    {
        Document replayed;
        ASSERT_TRUE(Replay(FileBytes(), &replayed)) << label;
        EXPECT_EQ(Lines(replayed), Lines(*m_doc)) << label;
        EXPECT_EQ(replayed.m_lineEnding, m_doc->m_lineEnding) << label;
        EXPECT_EQ(replayed.m_encoding, m_doc->m_encoding) << label;
    }

    // Declared before the store because the store's folder lies inside it. Members are destroyed
    // in reverse order, so the folder also outlives the store.
    TemporaryFolder m_home;
    RecoveryStore m_store{m_home.Path() + "/recovery"};
    double m_now = 0.0;
};

}  // namespace

// The eight cases run once on the loaded file and once on a snapshot. Each run is replayed twice:
// after its first edits, and after more typing has been flushed.
TEST_F(RecoveryJournalTest, ReplayOnTheBaseGivesTheTextForEveryKindOfEdit)
{
    const struct {
        const char* name;
        std::string bytes;  // the file the document loads; "|" is not used here
        // The lambdas capture the fixture, not a document, so each acts on the m_doc its own round
        // has just created.
        std::function<void()> edit;
    } cases[] = {
        {"typing and Enter", "abc\ndef\n",
         [this] {
             // Typing inside the first line splits it: "abc" becomes "axy" and "zbc", with "def"
             // below.
             m_doc->SetCursor(1, 0, false);
             Type("xy\nz");
         }},
        {"non-ASCII, NUL and CR bytes", std::string("a\0b\r\nc\rd\r\n", 10),
         [this] {
             m_doc->SetCursor(1, 0, false);
             Type("\xc3\xa9\xe2\x82\xac");
             // Both bytes go in through Insert. Replay has to keep them as content: a NUL must not
             // end the text, nor a lone CR break the line.
             m_doc->Insert(0, 1, '\0');
             m_doc->Insert(2, 1, '\r');
         }},
        {"Backspace and Delete runs that join lines", "one\ntwo\nthree\n",
         [this] {
             // The second Backspace is the one that joins: "two" loses its t, "wo" moves up to
             // give "onewo", then the e goes. The two Deletes take "wo", and the last one turns
             // "three" into "hree".
             m_doc->SetCursor(1, 1, false);
             Type("\b\b\b");
             Send("Delete");
             Send("Delete");
             m_doc->SetCursor(0, 1, false);
             Send("Delete");
         }},
        {"undo and redo", "alpha\nbeta\n",
         [this] {
             m_doc->SetCursor(2, 1, false);
             Type("12\n34");
             Send("Undo");
             Type("\b");
             Send("Undo");
             Send("Undo");
             Send("Redo");
         }},
        {"typing over a selection", "select me\nand me\n",
         [this] {
             m_doc->SetCursor(2, 0, false);
             // The selection runs from the l of "select" to just after "and", so one typed
             // character replaces a line break too and leaves "seZ me".
             m_doc->SetCursor(3, 1, true);
             Type("Z");
         }},
        {"column edits", "abcd\nefgh\nijkl\n",
         [this] {
             m_doc->m_columnMode = true;
             m_doc->SetCursor(1, 0, false);
             m_doc->SetCursor(3, 2, true);
             Type("XY\b");
         }},
        {"a replacement undone puts back a line holding CR", "a\rb c\n",
         [this] {
             m_doc->ReplaceInLine(0, 0, 3, "long text");
             Send("Undo");
             Send("Redo");
             Send("Undo");
             // Column 4 is the c only if the last Undo put back a, CR and b as three bytes, so
             // this edit also checks the positions after the restored CR.
             m_doc->ReplaceInLine(4, 0, 1, "C");
         }},
        {"line ending, encoding and the save-time clean-ups", "t\tx  \n\ty \n",
         [this] {
             m_doc->SetLineEnding(Document::Dos);
             // The encoding is assigned straight to the field and is no text edit, so it comes
             // back through the recovery contents rather than the list of edits.
             m_doc->m_encoding = Document::Encoding::Windows1252;
             m_doc->RemoveTrailingSpace();
             m_doc->ConvertTabsToSpaces(4);
         }},
    };
    for (const bool snapshotFirst : {false, true}) {
        for (const auto& c : cases) {
            const std::string label = std::string(c.name) + (snapshotFirst ? " on a snapshot" : "");
            m_doc = std::make_unique<Document>();
            ASSERT_TRUE(LoadText(*m_doc, c.bytes)) << label;
            Attach(snapshotFirst);
            if (snapshotFirst) {
                // Flushed before the edit, so the first write sees the untouched text and the edit
                // has to come through in the next one.
                Flush();
            }
            c.edit();
            Flush();
            ExpectReplayGivesTheText(label);
            // Edits after the first write go on at the file's end.
            Type("!\n?");
            Flush();
            ExpectReplayGivesTheText(label + ", appended");
            // Ends this round's journal before the next round attaches another under the same file
            // name.
            m_doc->m_journal.reset();
        }
    }
}

TEST_F(RecoveryJournalTest, ADamagedLastRecordIsIgnoredAndTheEditsBeforeItStand)
{
    ASSERT_TRUE(LoadText(*m_doc, "base\n"));
    Attach(false);
    Type("kept ");
    Flush();
    const std::vector<std::string> kept = Lines(*m_doc);
    // Text and size are taken after the same flush, so this size marks where the records for "kept
    // " end and those for "lost" begin.
    const size_t keptBytes = FileBytes().size();
    Type("lost");
    Flush();
    const std::string whole = FileBytes();
    // If the second flush had added nothing, the cuts below would damage the first record instead
    // of the last.
    ASSERT_GT(whole.size(), keptBytes);

    std::string flipped = whole;
    // Flipping one bit keeps the file's length, so only a check of the record's content can notice
    // it.
    flipped.back() = static_cast<char>(flipped.back() ^ 0x40);
    const struct {
        const char* name;
        std::string bytes;
    } damages[] = {
        {"cut short", whole.substr(0, whole.size() - 3)},
        {"only its length written", whole.substr(0, keptBytes + 4)},
        {"a byte changed", flipped},
    };
    for (const auto& damage : damages) {
        Document replayed;
        // Damage at the tail is not a failure: the replay succeeds and just stops before the
        // broken record.
        ASSERT_TRUE(Replay(damage.bytes, &replayed)) << damage.name;
        EXPECT_EQ(Lines(replayed), kept) << damage.name;
    }
    // A file without a whole header is no recovery file at all.
    Document nothing;
    EXPECT_FALSE(Replay(whole.substr(0, 12), &nothing));
}

TEST_F(RecoveryJournalTest, EditsOnAVersionThatIsNoLongerTheBaseDoNotReplay)
{
    ASSERT_TRUE(LoadText(*m_doc, "short\n"));
    Attach(false);
    m_doc->SetCursor(5, 0, false);
    Send("Delete");
    m_doc->SetCursor(4, 0, false);
    Send("Delete");
    Flush();
    RecoveryContents contents;
    // The bytes themselves are sound and parse. It is the text that no longer fits: the deletes
    // were made at columns 5 and 4, and "sh" has only two characters.
    ASSERT_TRUE(ParseRecoveryFile(FileBytes(), &contents));
    Document other;
    ASSERT_TRUE(LoadText(other, "sh\n", "other"));
    EXPECT_FALSE(ReplayRecoveryEdits(other, contents.edits));
}

// Found by the recovery files' fuzz target: positions near the ends of int overflowed while
// the edits were checked against the text. A file with such numbers is not one the editor
// wrote: its replay fails, and the restore then shows the file as it is on disk.
TEST_F(RecoveryJournalTest, EditsWithPositionsNoTextHasDoNotReplay)
{
    using Kind = RecoveryEdit::Kind;
    // Each number fits an int, but combining them may not: 2130706432 + 2147186808 is 4277893240,
    // far above INT_MAX. The edits go straight to the replay, which must refuse them without doing
    // such a sum in int.
    const RecoveryEdit rows[] = {
        {Kind::Insert, INT_MAX, 0, 0, 0, "ab"},
        {Kind::Delete, INT_MIN + 1, 0, 3, 1, ""},
        {Kind::Delete, 2130706432, 0, INT_MAX, 1, ""},
        {Kind::Replace, 2130706432, 0, 2147186808, 0, "x"},
    };
    for (const RecoveryEdit& edit : rows) {
        SCOPED_TRACE(edit.x);
        Document doc;
        ASSERT_TRUE(LoadText(doc, "some text\n"));
        EXPECT_FALSE(ReplayRecoveryEdits(doc, {edit}));
    }
    // A step other than the Delete key's or Backspace's is no edit the editor records.
    RecoveryHeader header;
    header.path = "/a.txt";
    std::string bytes = EncodeRecoveryHeader(header);
    AppendRecoveryEdit(&bytes, RecoveryEdit{Kind::Delete, 3, 0, 1, 2, ""});
    RecoveryContents contents;
    // The parse succeeds because the header is whole; the edit with step 2 is dropped from the
    // list.
    ASSERT_TRUE(ParseRecoveryFile(bytes, &contents));
    EXPECT_TRUE(contents.edits.empty());
}

TEST_F(RecoveryJournalTest, EditsThatOutgrowTheTextAreWrittenAsASnapshotOfIt)
{
    ASSERT_TRUE(LoadText(*m_doc, "x\n"));
    Attach(false);
    const std::string big(RecoveryJournal::kMinimumJournalBytes / 2, 'b');
    // The three replacements carry about one and a half times kMinimumJournalBytes, while the text
    // they leave is only half of it. Each is one character shorter than the last, so no round
    // repeats the text already there.
    for (int round = 0; round < 3; ++round) {
        m_doc->ReplaceInLine(0, 0, m_doc->GetLine(0).size(), big.substr(0, big.size() - round));
    }
    Flush();
    RecoveryContents contents;
    ASSERT_TRUE(ParseRecoveryFile(FileBytes(), &contents));
    EXPECT_EQ(contents.header.base, RecoveryHeader::Base::Snapshot);
    EXPECT_TRUE(contents.edits.empty());
    // Leaves room for one copy of the text and 1024 bytes around it, so the file cannot hold all
    // three replacements.
    EXPECT_LT(FileBytes().size(), big.size() + 1024);
    ExpectReplayGivesTheText("snapshot");
}
