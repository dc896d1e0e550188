// Every style of every lexer the program colours with, held against what Lexilla itself says of
// the style: typing counts every string, character, here-document, raw-string, template and
// code-span style as inside a string, and every comment style as a comment.
#include <gtest/gtest.h>

#include <ILexer.h>
#include <Lexilla.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "documents/language_ids.h"
#include "editor/editor_config.h"
#include "editor/lexers.h"
#include "editor/typing_assist.h"

namespace {

struct NamedStyle {
    std::string Name;  // SCE_..., as Lexilla's style list names it
    int Number = 0;
};

// Lexilla's list of lexers and their styles (LexicalStyles.iface): for each lexer number, its
// named styles.
std::map<int, std::vector<NamedStyle>> ReadLexillaStyleList() {
    std::ifstream file(LEXILLA_STYLES_IFACE);
    std::map<std::string, int> values;  // every "val NAME=N"
    std::vector<std::pair<std::string, std::vector<std::string>>> lexers;  // SCLEX_ name, style prefixes
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        std::string kind, definition;
        words >> kind >> definition;
        const size_t equals = definition.find('=');
        if (equals == std::string::npos) continue;
        const std::string name = definition.substr(0, equals), value = definition.substr(equals + 1);
        if (kind == "val") {
            values[name] = std::atoi(value.c_str());
        } else if (kind == "lex") {
            std::vector<std::string> prefixes;
            for (std::string prefix; words >> prefix;) prefixes.push_back(prefix);
            lexers.push_back({value, prefixes});
        }
    }
    std::map<int, std::vector<NamedStyle>> styles;
    for (const auto& [lexer, prefixes] : lexers) {
        if (!values.count(lexer)) continue;
        std::vector<NamedStyle>& list = styles[values[lexer]];
        for (const auto& [name, number] : values)
            for (const std::string& prefix : prefixes)
                if (name.compare(0, prefix.size(), prefix) == 0) list.push_back({name, number});
    }
    return styles;
}

bool Has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// Styles whose name and tags do not say that they lie inside quotes.
const std::set<std::string> QuotedByOtherNames = {
    "SCE_JSON_PROPERTYNAME",  // a quoted key
    "SCE_JSON_URI",           // a quoted value that reads as a URI
    "SCE_JSON_COMPACTIRI",    // a quoted key or value of the form prefix:name
    "SCE_JSON_LDKEYWORD",     // a quoted JSON-LD keyword ("@id")
    "SCE_JSON_ESCAPESEQUENCE",  // an escape inside a quoted string
    "SCE_SQL_QOPERATOR",      // an Oracle q'[...]' literal
    "SCE_MARKDOWN_CODE",      // `code`
    "SCE_MARKDOWN_CODE2",     // ``code``
    "SCE_MARKDOWN_CODEBK",    // a code block
};

// What Lexilla says of a style: its tags where the lexer describes its styles, and its name.
int ExpectedFamily(const std::string& name, const std::string& tags) {
    if (Has(tags, "comment") || Has(name, "COMMENT")) return StyleComment;
    const bool quoted = Has(tags, "string") || Has(tags, "regex") || QuotedByOtherNames.count(name) ||
                        Has(name, "STRING") || Has(name, "CHARACTER") || Has(name, "TRIPLE") || Has(name, "HERE_Q") ||
                        Has(name, "BACKTICKS") || Has(name, "VERBATIM") || Has(name, "CDATA") ||
                        Has(name, "REGEX") || Has(name, "QUOTED");
    return quoted ? StyleString : StyleCode;
}

// Typing cares whether a string is raw only for escapes; here both are strings.
int InsideFamily(int family) { return family == StyleRawString ? StyleString : family; }

}  // namespace

TEST(LexerStyleFamilies, EveryStyleOfEveryLexerIsCodeStringOrCommentAsLexillaDescribesIt) {
    const std::map<int, std::vector<NamedStyle>> styles = ReadLexillaStyleList();
    ASSERT_FALSE(styles.empty()) << "Lexilla's style list was not read: " << LEXILLA_STYLES_IFACE;
    // Where a lexer describes its styles, it describes them by number; past its description
    // (the XML lexer's script styles) the names alone tell.
    std::set<int> lexers;
    for (int language = 0; language < LanguageCount; ++language) lexers.insert(LanguageStyleFor(language).Lexer);
    int checked = 0;
    for (int lexer : lexers) {
        if (lexer == LexerNull) continue;
        SCOPED_TRACE(LexerNameForNumber(lexer));
        const auto found = styles.find(lexer);
        ASSERT_NE(found, styles.end()) << "no styles listed for the lexer";
        Scintilla::ILexer5* instance = CreateLexer(LexerNameForNumber(lexer));
        ASSERT_NE(instance, nullptr);
        const bool described = instance->NamedStyles() > 0;
        for (const NamedStyle& style : found->second) {
            const char* ownTags =
                described && style.Number < instance->NamedStyles() ? instance->TagsOfStyle(style.Number) : nullptr;
            const std::string tags = ownTags ? ownTags : "";
            const int expected = ExpectedFamily(style.Name, tags);
            EXPECT_EQ(InsideFamily(StyleFamilyOf(lexer, style.Number)), expected)
                << style.Name << " (" << style.Number << ") tags \"" << tags << "\"";
            // The C family's styles in an inactive preprocessor branch are the same styles.
            if (lexer == LexerCpp) {
                EXPECT_EQ(InsideFamily(StyleFamilyOf(lexer, style.Number | 0x40)), expected) << style.Name << " inactive";
            }
            ++checked;
        }
        instance->Release();
    }
    EXPECT_GT(checked, 200);
}
