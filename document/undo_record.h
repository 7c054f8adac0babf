#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class LineListener;

// One undoable step of a document's history: a run of inserted or deleted characters, a range
// of one line replaced, or a change of line-ending style.
struct UndoRecord {
    enum Type { Inserted = 0, Deleted = 1, LineEndingChanged = 2, Replaced = 3 };

    explicit UndoRecord(Type type, bool groupStart)
        : m_type(type), m_groupStart(groupStart)
    {
    }

    int NumChars() const { return static_cast<int>(m_front.size() + m_back.size()); }
    char GetChar(int index) const
    {
        const int frontSize = static_cast<int>(m_front.size());
        return index < frontSize ? m_front[static_cast<size_t>(frontSize - 1 - index)]
                                 : m_back[static_cast<size_t>(index - frontSize)];
    }
    void PushFront(char c) { m_front.push_back(c); }
    void PushBack(char c) { m_back.push_back(c); }

    // Replaced: the text the range held before and the text it holds now, both in order.
    void SetReplacement(std::string_view removed, std::string_view added)
    {
        m_front = removed;
        m_back = added;
    }
    std::string_view Removed() const { return m_front; }
    std::string_view Added() const { return m_back; }

    // Deleted: the line listeners whose mark on the record's line was taken by the join just
    // pushed at the front or the back; undo gives the marks back as it splits the line again.
    void NoteTakenMarks(bool front, std::vector<LineListener*> listeners)
    {
        const size_t at = (front ? m_front.size() : m_back.size()) - 1;
        m_takenMarks.push_back({front, at, std::move(listeners)});
    }
    // The listeners whose marks the line break at `index` (as GetChar counts) took; null when
    // it took none.
    const std::vector<LineListener*>* TakenMarks(int index) const
    {
        const int frontSize = static_cast<int>(m_front.size());
        const bool front = index < frontSize;
        const auto at = static_cast<size_t>(front ? frontSize - 1 - index : index - frontSize);
        for (const TakenMarksEntry& entry : m_takenMarks) {
            if (entry.front == front && entry.at == at) {
                return &entry.listeners;
            }
        }
        return nullptr;
    }

    Type m_type;
    // Inserted: where the run's last character went. Deleted: where the run's characters are
    // now missing. Replaced: where the range starts. LineEndingChanged: m_x the old style, m_y
    // the new one.
    int m_x = 0;
    int m_y = 0;
    // Undo stops after this record; redo stops before it.
    bool m_groupStart;

private:
    // The characters in document order for an insertion and in reverse document order for a
    // deletion, kept as a front part stored backwards and a back part, so both ends grow in
    // constant time and a short run costs no allocation. A replacement keeps its removed text in
    // the front part and its added text in the back part, both in document order.
    std::string m_front;
    std::string m_back;
    // Few joins take a mark: each that did, by its character's place in one of the parts.
    struct TakenMarksEntry {
        bool front;
        size_t at;
        std::vector<LineListener*> listeners;
    };
    std::vector<TakenMarksEntry> m_takenMarks;
};
