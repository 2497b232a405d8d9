#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Finds, in the program's own sources, every place where a text read from
// one column is written into another, and how long a text each can give, so
// that a test can hold each against the width of the column it goes into.
//
// Where a copy is made:
// - in a statement's text: INSERT ... SELECT, INSERT ... VALUES with a
//   subquery, UPDATE ... SET col = other.col over joined tables (statements
//   are named raw-string constants, platform/data/statement.h);
// - through a bound value: a write's ":name" bound (in the same source file)
//   to a field read from a dataset or a row, by name, or to a variable given
//   such a field; the field's statement found by the dataset's name, else any
//   statement of the file that reads a column of that name;
// - through a dataset's field set from another's, and through the column maps
//   the outgoing invoice writer takes (header to nfsaidas, lines to
//   nfsaidasitens).
// A cut is left(x, n), substr(x, 1, n), cast(x as char(n)) in SQL, or
// platform::cutToChars(x, n) on the value in C++. QString::left(n) cuts too,
// but by UTF-16 units, not by the characters a column counts: such a cut
// is found and told apart (Copy::cutByUnits).
//
// Where a window fills a field by code (fillsIn): a dataset's field set by
// name, `ds->FieldByName("col").setValue(EXPR)`, or through a setter lambda
// of the file (`set("col", EXPR)` where `set` sets the field it is given);
// the dataset's table is its update table (a register's `updateTable`, a
// `setUpdateTable`), else the first its statement reads.
namespace copiedtexts {

// Text columns of the schema: table -> column -> characters (lower-case names).
using Schema = QHash<QString, QHash<QString, int>>;
// Every column of the schema, texts or not: table -> column names.
using Columns = QHash<QString, QStringList>;

// How long a text an expression can give.
struct Width
{
    int chars = 0;      // the most characters its known parts give
    QString from;       // where the longest known part comes from ("cadfornec.fornecedor")
    QStringList params; // placeholders that reach the value uncut
};

struct Copy
{
    QString file;      // relative to the checkout
    int line = 0;
    QString statement; // the constant's name, or the C++ line's own words
    QString target;    // table.column
    int targetWidth = 0;
    QString source;    // table.column or what was found
    int sourceWidth = 0;
    bool cutByUnits = false; // cut by QString::left: UTF-16 units, not characters
    bool fits() const { return sourceWidth <= targetWidth && !cutByUnits; }
    QString describe() const;
};

// A text column of a dataset's row filled by the window's code.
struct Fill
{
    QString file; // relative to the checkout
    int line = 0;
    QString target; // table.column
    int targetWidth = 0;
    QString expression; // what the code gives the field
    // Where the text comes from: a column ("u_nfe_municipios.nome"), a literal
    // ('S'), a cut (cutToChars); empty when not traced.
    QString source;
    int sourceWidth = 0; // the most characters it can give
    bool known = false;  // traced to what gives it, and so its width
    bool cutByUnits = false;
    bool fits() const { return known && sourceWidth <= targetWidth && !cutByUnits; }
    QString describe() const;
};

class Analyzer
{
public:
    Analyzer(Schema texts, Columns columns) : m_texts(std::move(texts)), m_columns(std::move(columns)) {}

    // The copies a statement writes: each text column it sets from a value
    // of known width, and, for bound values, the placeholders (in `bound`,
    // with the target and its width) whose value the caller must trace.
    struct Target
    {
        QString column; // table.column
        int width = 0;
        Width value;
    };
    QList<Target> writes(const QString &sql) const;
    // The columns a SELECT gives, by output name (lower case), with their widths.
    QHash<QString, Width> outputs(const QString &sql) const;
    // The update table of a dataset's statement: the first table it reads.
    QString firstTable(const QString &sql) const;

    int widthOf(const QString &table, const QString &column) const;
    // The column of that name when a single table has one.
    Width onlyColumnNamed(const QString &column) const;

private:
    Schema m_texts;
    Columns m_columns;
    friend class Statement;
};

// A named statement text or a string constant found in a source file.
struct Literal
{
    QString name; // the constant's name; empty for a literal not assigned to one
    QString text;
    int line = 0;
};

struct SourceFile
{
    QString path; // relative to the checkout
    QString text;
    QList<Literal> literals;
};

// The program's sources (not tests, benchmarks or builds) under `root`.
QList<SourceFile> programSources(const QString &root);
SourceFile parseSource(const QString &path, const QString &text);

// Reading the C++ of the sources outside its strings, characters and brackets.
// Where the expression starting at `from` ends: at the bracket closing the
// call or braces it stands in, or at a `;` of its own level; at a `,` there
// too, one argument or item, unless the commas continue it (a name's value
// read to its `;`).
enum class Commas { End, Continue };
qsizetype expressionEnd(const QString &text, qsizetype from, Commas commas = Commas::End);
// The parts of `expr` between the `separator`s of its own level; the colons
// of a `::` separate nothing.
QStringList topLevelSplit(const QString &expr, QChar separator);

// Every copy of a text into a column in these sources.
QList<Copy> copiesIn(const Analyzer &analyzer, const QList<SourceFile> &files);

// Where a value the sweep cannot follow comes from: a column of the schema
// ("cadusuario.login"), whose width is read there, or a width of its own.
struct KnownSource
{
    QString column;
    int width = 0;
};

// Every text column a window's code fills in these sources. `known` names
// the values of a known source, by the expression that gives them
// ("CurrentLogin", "driver.name").
QList<Fill> fillsIn(const Analyzer &analyzer, const QList<SourceFile> &files,
                    const QHash<QString, KnownSource> &known = {});

} // namespace copiedtexts
