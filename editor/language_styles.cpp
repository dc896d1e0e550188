// Per language: the lexer, keyword lists and which colour each lexer style takes.
// Style numbers are those of the lexers as Lexilla numbers them.
#include "editor/editor_config.h"
#include "editor/languages.h"
#include "editor/lexers.h"
#include "editor/theme_colors.h"

namespace {

constexpr int Text = StyleColorText;
constexpr int Keyword = SchemeKeyword, String = SchemeString, Accent = SchemeAccent, Type = SchemeType,
              Comment = SchemeComment, Number = SchemeNumber;

// Word set 0 for the C++, C# and JavaScript/TypeScript entries, so a word added here is coloured
// in all three; its words come from several of those languages at once.
const char CFamilyKeywords[] =
    "auto break case char const continue default do double else enum extern float for goto if int long register "
    "return short sizeof signed static struct switch typedef union unsigned void volatile while class public private "
    "protected virtual template namespace using new delete this try catch throw true false nullptr bool import "
    "function var let typeof instanceof super extends export from default async await of in void delete null "
    "undefined interface abstract sealed override event delegate get set";
// Java uses the C-family lexer with this list as set 0; class names such as String and Integer sit
// here, so they take the keyword colour rather than the type colour.
const char JavaKeywords[] =
    "abstract assert boolean break byte case catch char class const continue default do double else enum extends "
    "final finally float for goto if implements import instanceof int interface long native new package private "
    "protected public return short static strictfp super switch synchronized this throw throws transient try void "
    "volatile while var record sealed permits true false null String Integer Boolean Double Float Long Short Byte "
    "Character Object System";
// Go uses the C-family lexer and also gets the shared type list as set 1, so names such as int and
// string may match in both sets.
const char GoKeywords[] =
    "break case chan const continue default defer else fallthrough for func go goto if import interface map package "
    "range return select struct switch type var nil true false string int int8 int16 int32 int64 uint uint8 uint16 "
    "uint32 uint64 uintptr float32 float64 complex64 complex128 bool byte rune error make new len cap append copy "
    "delete panic recover print println";
// Passed as set 1 to every language that uses the C-family lexer, including Java and Go, and
// coloured with the type style through CFamilyColors.
const char CFamilyTypes[] =
    "int char double float long short void bool unsigned signed size_t wchar_t wstring string vector map";
// The Python lexer gets this as its only word set (set 1 is null), so built-in names such as len
// and print are coloured as keywords.
const char PythonKeywords[] =
    "def class return if elif else for while import from as try except finally with lambda yield global nonlocal "
    "pass break continue in is not and or None True False self async await raise assert del yield nonlocal print "
    "len range str int float list dict open";
// The bash lexer reads one word list only, so the command names travel with the keywords
// and are coloured as words.
const char ShellWords[] =
    "if then else elif fi for while until do done case esac function in select time coproc return exit break "
    "continue local export readonly declare unset shift eval trap source alias "
    "echo printf read cd ls grep sed awk cat chmod chown mkdir rmdir rm cp mv touch test sudo apt yum dnf systemctl "
    "service ssh scp tar gzip zip unzip find xargs head tail wc cut sort uniq tr date whoami pwd which basename "
    "dirname kill wait sleep set shopt pushd popd help type git make gcc g++ python python3 node npm curl wget "
    "md5sum sha256sum";
// Rust gets only set 0, so its standard types and primitive names listed here share the keyword
// colour.
const char RustKeywords[] =
    "as async await break const continue crate dyn else enum extern false fn for if impl in let loop match mod move "
    "mut pub ref return self Self static struct super trait true type unsafe use where while String Vec Option "
    "Result Box i8 i16 i32 i64 i128 u8 u16 u32 u64 u128 f32 f64 bool char str usize isize";
// All words are lowercase; SQL gets only set 0.
const char SqlKeywords[] =
    "select from where insert update delete create drop alter table database schema index view trigger procedure "
    "function join inner left right outer full cross on group by order having limit offset union all distinct as "
    "and or not null is in between like exists case when then else end primary key foreign references constraint "
    "unique default check auto_increment begin commit rollback transaction grant revoke int integer bigint smallint "
    "tinyint decimal numeric float double real char varchar text date datetime time timestamp boolean bool";

// 13, 20 and 21: C# verbatim strings, raw strings (and JavaScript template literals, Go raw
// strings) and Vala's triple-quoted strings.
const LexerStyleColor CFamilyColors[] = {
    {5, Keyword}, {16, Type}, {9, Type}, {6, String}, {7, String}, {13, String}, {20, String}, {21, String},
    {4, Number}, {1, Comment}, {2, Comment}, {3, Comment}, {15, Comment}, {10, Text}, {11, Text},
};
// Each entry pairs a lexer style number with a colour slot; the number of entries becomes the
// style's count through StyleOf.
const LexerStyleColor PythonColors[] = {
    {5, Keyword}, {14, Type}, {3, String}, {4, String}, {6, String}, {7, String}, {2, Number},
    {1, Comment}, {12, Comment}, {10, Text}, {11, Text},
};
// The JSON entry's set 0 is "true false null", given inline rather than as a named list.
const LexerStyleColor JsonColors[] = {
    {0, Text}, {1, Number}, {2, String}, {3, String}, {4, Accent}, {11, Keyword},
};
// Shared by the HTML and PHP entries, neither of which passes word sets.
const LexerStyleColor HypertextColors[] = {
    {0, Text}, {127, Text}, {1, Type}, {2, Comment}, {9, Comment}, {42, Comment}, {43, Comment}, {124, Comment},
    {125, Comment}, {3, Accent}, {6, String}, {7, String}, {48, String}, {49, String}, {119, String}, {120, String},
    {46, Keyword}, {121, Keyword},
};
// CSS passes no word sets, so only these style-to-colour pairs shape its look.
const LexerStyleColor CssColors[] = {
    {0, Text}, {5, Text}, {6, Text}, {9, Comment}, {1, Type}, {2, Accent},
};
const LexerStyleColor MarkdownColors[] = {
    {0, Text}, {6, Accent}, {7, Accent}, {8, Accent}, {9, Accent}, {10, Accent}, {11, Accent}, {18, Type},
};
const LexerStyleColor XmlColors[] = {
    {0, Text}, {1, Type}, {3, Accent}, {6, String}, {9, Comment},
};
// The bash lexer reads one word list, so the command names in ShellWords are coloured through the
// same keyword entries.
const LexerStyleColor ShellColors[] = {
    {0, Text}, {7, Text}, {8, Text}, {1, Comment}, {2, Comment}, {3, Number}, {4, Keyword}, {12, Keyword},
    {5, String}, {6, String}, {11, String}, {13, String}, {9, Accent}, {10, Type},
};
const LexerStyleColor RustColors[] = {
    {0, Text}, {16, Text}, {17, Text}, {1, Comment}, {2, Comment}, {3, Comment}, {4, Comment}, {5, Number},
    {6, Keyword}, {7, Type}, {18, Type}, {13, String}, {21, String}, {15, String}, {19, Accent},
};
const LexerStyleColor SqlColors[] = {
    {0, Text}, {10, Text}, {11, Text}, {1, Comment}, {2, Comment}, {4, Number}, {5, Keyword}, {6, String}, {7, String},
};
// YAML passes no word sets.
const LexerStyleColor YamlColors[] = {
    {0, Text}, {7, Text}, {1, Comment}, {6, Comment}, {8, Comment}, {2, Type}, {3, Keyword}, {4, Number}, {5, Accent},
};
// Shared by the INI and TOML entries, which both use the properties lexer.
const LexerStyleColor PropsColors[] = {
    {0, Text}, {1, Comment}, {2, Type}, {3, Keyword}, {4, String}, {5, Accent},
};
// Batch passes no word sets.
const LexerStyleColor BatchColors[] = {
    {0, Text}, {6, Text}, {7, Text}, {1, Comment}, {4, Comment}, {2, Keyword}, {3, Type}, {5, Accent},
};
// CMake passes no word sets, so keyword colouring here relies on the lexer's own styles.
const LexerStyleColor CmakeColors[] = {
    {0, Text}, {6, Text}, {1, Comment}, {2, String}, {5, Keyword}, {9, Keyword}, {10, Keyword}, {11, Keyword},
    {12, Keyword}, {7, Type}, {14, Number},
};

// Property key set to "1" only for the JavaScript/TypeScript and Go entries; other C-family
// languages leave it unset.
const char BackquotedStrings[] = "lexer.cpp.backquoted.strings";

// N is deduced from the colour array's reference, so the stored count always equals the table's
// length; the property pair defaults to null, meaning no property is set.
template <size_t N>
constexpr LanguageStyle StyleOf(int lexer, const char* set0, const char* set1, const LexerStyleColor (&colors)[N],
                                 const char* propertyKey = nullptr, const char* propertyValue = nullptr) {
    // Field order is lexer, the two word sets, colours, count, then property key and value; the
    // plain-text and log rows skip this helper and pass a null table with a count of 0.
    return LanguageStyle{lexer, {set0, set1}, colors, static_cast<int>(N), propertyKey, propertyValue};
}

// Each document language's lexer, word sets, colours and property, indexed by LanguageId.
// The C family's type list goes to the lexer's second word set: that is the set it colours
// with the type style (the third set holds documentation-comment keywords).
const LanguageStyle StylesByLanguage[LanguageCount] = {
    /* LangPlainText */ {LexerNull, {nullptr, nullptr}, nullptr, 0},
    /* LangCpp */ StyleOf(LexerCpp, CFamilyKeywords, CFamilyTypes, CFamilyColors),
    /* LangCSharp */ StyleOf(LexerCpp, CFamilyKeywords, CFamilyTypes, CFamilyColors),
    /* LangPython */ StyleOf(LexerPython, PythonKeywords, nullptr, PythonColors),
    // Template literals and Go's raw strings are quoted with backticks and may span lines.
    /* LangJsTs */ StyleOf(LexerCpp, CFamilyKeywords, CFamilyTypes, CFamilyColors, BackquotedStrings, "1"),
    /* LangJson */ StyleOf(LexerJson, "true false null", nullptr, JsonColors),
    /* LangHtml */ StyleOf(LexerHypertext, nullptr, nullptr, HypertextColors),
    /* LangCss */ StyleOf(LexerCss, nullptr, nullptr, CssColors),
    // This markdown lexer colours a header's text only with end-of-line fill; without it
    // just the '#' marks would take the header colour.
    /* LangMarkdown */ StyleOf(LexerMarkdown, nullptr, nullptr, MarkdownColors, "lexer.markdown.header.eolfill", "1"),
    /* LangXml */ StyleOf(LexerXml, nullptr, nullptr, XmlColors),
    /* LangShell */ StyleOf(LexerBash, ShellWords, nullptr, ShellColors),
    /* LangJava */ StyleOf(LexerCpp, JavaKeywords, CFamilyTypes, CFamilyColors),
    /* LangGo */ StyleOf(LexerCpp, GoKeywords, CFamilyTypes, CFamilyColors, BackquotedStrings, "1"),
    /* LangRust */ StyleOf(LexerRust, RustKeywords, nullptr, RustColors),
    /* LangSql */ StyleOf(LexerSql, SqlKeywords, nullptr, SqlColors),
    /* LangYaml */ StyleOf(LexerYaml, nullptr, nullptr, YamlColors),
    /* LangIni */ StyleOf(LexerProps, nullptr, nullptr, PropsColors),
    /* LangToml */ StyleOf(LexerProps, nullptr, nullptr, PropsColors),
    /* LangPhp */ StyleOf(LexerHypertext, nullptr, nullptr, HypertextColors),
    /* LangBatch */ StyleOf(LexerBatch, nullptr, nullptr, BatchColors),
    /* LangLog */ {LexerNull, {nullptr, nullptr}, nullptr, 0},
    /* LangCMake */ StyleOf(LexerCmake, nullptr, nullptr, CmakeColors),
};

}  // namespace

// Returns a reference into a static table, so the result stays valid for the whole program.
const LanguageStyle& LanguageStyleFor(int language) {
    // An id below 0 or at or past LanguageCount, for example -1, falls back to the plain-text row:
    // the null lexer with no word sets and no colours.
    if (language < 0 || language >= LanguageCount) return StylesByLanguage[LangPlainText];
    // Rows are indexed by LanguageId in the order given in StylesByLanguage, so adding a language
    // id means adding its row at the same position.
    return StylesByLanguage[language];
}
