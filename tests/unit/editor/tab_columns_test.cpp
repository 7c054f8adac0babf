#include "editor/tab_columns.h"

#include "document/document.h"
#include "support/document_fixture.h"

#include <gtest/gtest.h>

#include <string>

// The view measures long lines with memchr jumps; every answer must be the Document's own.
TEST(TabColumnsTest, AnswersAsTheDocumentDoes)
{
    const std::string lines[] = {"", "plain", "\t", "\t\tx", "a\tbc\tdef\tg", "abcd\t", "\t a \t"};
    DocumentFixture files;
    for (const std::string& line : lines) {
        Document document;
        ASSERT_TRUE(files.LoadText(document, line));
        for (int tabSize : {1, 3, 4, 8}) {
            SCOPED_TRACE("\"" + line + "\" tab " + std::to_string(tabSize));
            const int width = document.GetScreenColumn(static_cast<int>(line.size()), 0, tabSize);
            EXPECT_EQ(ScreenWidthOfLine(line, tabSize), width);
            for (int index = -1; index <= static_cast<int>(line.size()) + 2; ++index) {
                EXPECT_EQ(ScreenColumnOfIndex(line, index, tabSize),
                          document.GetScreenColumn(index, 0, tabSize))
                    << index;
            }
            for (int column = -1; column <= width + 2; ++column) {
                int start = 0;
                const int index = IndexAtScreenColumn(line, column, tabSize, &start);
                EXPECT_EQ(index, document.GetIndexForScreenColumn(column, 0, tabSize)) << column;
                EXPECT_LE(start, std::max(column, 0));
                EXPECT_EQ(start, ScreenColumnOfIndex(line, index, tabSize)) << column;
            }
        }
    }
}
