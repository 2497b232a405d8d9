// A document whose header a window writes at "Novo", before its Save, is no
// document until that Save: a workstation that stops leaves it half-typed.
// Every statement of the program that lists, sums, prints or exports such
// headers reads only saved ones; one that acts on one document by its key may
// read it unsaved. Orders of every kind (sales, product sales, quotes, service
// orders, counter sales, typed invoices, sales to employees) are read from
// the saved orders' view, pedidosalvo (db/89), the one home of what a saved
// order is; a statement that cannot read the view (it forces an index of
// pedido) carries the view's own condition, compared here with the view.
// A list of sales counted in the statistics (Estatistica = 'S') reads saved
// orders too: only a Save writes 'S' (and 'N' only the cancellation of a
// saved order). Any other reader names here why it may
// read what nobody saved. The sources are searched, not a list of
// statements, so a list written later fails here until it reads saved
// documents or says why.
//
// The other documents written before their Save keep the mark their Save
// writes (core/session/leftdocuments.h): each reader of them goes by it.

#include "tests/db/sourcescan.h"
#include "tests/support/testsupport.h"

#include "platform/data/query.h"
#include "platform/data/statement.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

using sourcescan::Literal;
using sourcescan::Source;

// Why a statement reads orders that may be unsaved.
enum class Reason {
    OwnHeaders,    // the new headers' and the login's own housekeeping: it looks for the unsaved
    KeepsRegister, // keeps every register row an order names, saved or not
    PieceOf,       // a piece of a statement whose conditions are in another piece, named
    ClosedByKey,   // a piece its caller closes with one order's key
    NamedByChosen, // the orders of rows of another document chosen by their keys
    Rebuild,       // a rebuild of stock that goes by the movement rows a Save writes
};

struct Declared
{
    const char *file;
    const char *statement; // the constant's name, or the statement's start (lower case, single blanks)
    Reason reason;
    const char *carriedBy = nullptr; // PieceOf: the piece that carries the saved orders' condition
};

// clang-format off
const Declared kDeclared[] = {
    {"app/housekeeping.cpp", "kDeleteNamelessCustomers", Reason::KeepsRegister},
    {"core/sales/newheaders.cpp", "kWithoutCustomer", Reason::OwnHeaders},
    {"core/sales/newheaders.cpp", "kUnsaved", Reason::OwnHeaders},
    // The dates the documents still being typed stamped, kept to be given back.
    {"core/sales/orderstamps.cpp", "kOtherRecord", Reason::OwnHeaders},
    {"core/session/leftdocuments.cpp", "kTypedOrders", Reason::OwnHeaders},
    {"core/session/leftdocuments.cpp", "kTakeovers", Reason::OwnHeaders},
    {"core/session/leftdocuments.cpp", "kEmptySales", Reason::OwnHeaders},
    {"core/session/leftdocuments.cpp", "kEmployeeSales", Reason::OwnHeaders},
    // The dates the orders the login removed had stamped, given back.
    {"core/session/leftdocuments.cpp", "kStampsOfRemoved", Reason::OwnHeaders},
    {"finance/cashdesk/replacetitles.cpp", "kPreSalesToSales", Reason::NamedByChosen},
    {"finance/cashdesk/replacetitles.cpp", "kCommissionTo", Reason::NamedByChosen},
    {"sales/orders/tfrmconsultapedidos.cpp", "kFrom", Reason::PieceOf, "kFilters"},
    {"sales/orders/tfrmconsultapedidos.cpp", "kFromCustomers", Reason::PieceOf, "kFilters"},
    {"sales/orders/tfrmconsultapedidos.cpp", "from pedido", Reason::PieceOf, "kFilters"},
    {"sales/orders/tfrmconsultapedidos.cpp", ") found straight_join pedido", Reason::PieceOf, "kFilters"},
    {"sales/salesqueries.cpp", "kHeaderFigures", Reason::ClosedByKey},
    {"stock/recalculation/stockrecalculation.cpp", "kPhysicalTargets", Reason::Rebuild},
};
// clang-format on

// How a saved order's header keeps saying what its lines say when a line's
// figures are written (quantities, prices, values, commissions).
enum class LineWrite {
    WithHeader, // the header's totals are written over the lines in the line's own transaction
    Whole,      // the whole order goes, header and lines together
    BeforeSave, // lines of an order its Save has not yet closed: that Save writes the header from them
    NoFigure,   // a stamp on the line (a date, a mark) that no total of the header sums
};

struct LineWriter
{
    const char *file;
    LineWrite how;
};

// clang-format off
const LineWriter kLineWriters[] = {
    {"core/sales/orderdiscard.cpp", LineWrite::Whole},
    {"core/session/leftdocuments.cpp", LineWrite::Whole},
    {"fiscal/typing/supplierfile.cpp", LineWrite::BeforeSave},
    {"fiscal/typing/typedorder.cpp", LineWrite::BeforeSave},
    {"sales/entry/employeesale.cpp", LineWrite::BeforeSave},
    {"sales/entry/productsaleorder.cpp", LineWrite::WithHeader},
    {"sales/entry/tfrmedicaopedidovenda.cpp", LineWrite::WithHeader},
    {"sales/entry/tfrmvendadeprodutos.cpp", LineWrite::WithHeader},
    {"sales/entry/tfrmvendas.cpp", LineWrite::WithHeader},
    {"sales/entry/tfrmvendasnq.cpp", LineWrite::WithHeader},
    {"sales/orders/ordercancellation.cpp", LineWrite::Whole},
    {"sales/orders/orderconversion.cpp", LineWrite::Whole},
    {"sales/warranty/tfrmrelrenovacaogarantia.cpp", LineWrite::NoFigure},
    {"services/commissions/commissionrules.cpp", LineWrite::WithHeader},
    {"services/employeeorders/employeeorders.cpp", LineWrite::Whole},
    {"services/quotes/tfrmorcamentonq.cpp", LineWrite::WithHeader},
    {"services/serviceorders/tfrmservicosnq.cpp", LineWrite::WithHeader},
};
// clang-format on

const char *reasonName(Reason reason)
{
    switch (reason) {
    case Reason::OwnHeaders: return "procura os não salvos";
    case Reason::KeepsRegister: return "guarda o que um pedido nomeia";
    case Reason::PieceOf: return "pedaço de outra instrução";
    case Reason::ClosedByKey: return "fechado pela chave do pedido";
    case Reason::NamedByChosen: return "pedidos de linhas escolhidas pela chave";
    case Reason::Rebuild: return "recálculo pelos movimentos";
    }
    return "";
}

QString plain(const QString &sql)
{
    return sql.toLower().simplified();
}

// Reads the table itself (not a view or a table whose name begins with it,
// not one of its columns).
bool readsTable(const QString &sql, const QString &table)
{
    const QRegularExpression reads(u"(\\bfrom\\b|join\\b|,)\\s*%1\\b(?!\\s*\\.)"_s.arg(table),
                                   QRegularExpression::CaseInsensitiveOption);
    return reads.match(sql).hasMatch();
}

const QRegularExpression &orderByKey()
{
    static const QRegularExpression key(
        u"\\bnumped\\s*=\\s*(:|\\?)|\\bnumped\\s+in\\s*\\(\\s*:"_s, QRegularExpression::CaseInsensitiveOption);
    return key;
}

const QRegularExpression &lineByKey()
{
    static const QRegularExpression key(
        u"\\bnumped\\s*=\\s*(:|\\?)|\\bnumped\\s+in\\s*\\(\\s*:|\\bcoditem\\s*=\\s*(:|\\?)"_s,
        QRegularExpression::CaseInsensitiveOption);
    return key;
}

// The view's condition as a statement over pedido writes it, in brackets,
// with or without the table's alias before each column.
QRegularExpression viewCondition(const QString &definition, const QStringList &columns)
{
    QString pattern;
    static const QRegularExpression token(u"\\w+|\\S"_s);
    for (auto m = token.globalMatch(definition); m.hasNext();) {
        const QString word = m.next().captured();
        if (!pattern.isEmpty())
            pattern += u"\\s*"_s;
        pattern += columns.contains(word, Qt::CaseInsensitive) ? u"(?:\\w+\\.)?"_s + word
                                                                 : QRegularExpression::escape(word);
    }
    return QRegularExpression(u"\\(\\s*"_s + pattern + u"\\s*\\)"_s, QRegularExpression::CaseInsensitiveOption);
}

// What the sweep holds a statement to: the view's condition as a statement
// carries it, and the declarations.
struct Rules
{
    QRegularExpression saved;
};

bool readsSavedOrders(const QString &sql, const Rules &rules)
{
    static const QRegularExpression counted(u"\\bestatistica\\s*=\\s*'[SN]'"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    return counted.match(sql).hasMatch() || rules.saved.match(sql).hasMatch();
}

int declaredAs(const Source &s, const Literal &literal)
{
    for (int i = 0; i < int(std::size(kDeclared)); ++i) {
        if (sourcescan::names(s, literal, kDeclared[i].file, kDeclared[i].statement))
            return i;
    }
    return -1;
}

// What the sweep finds in one source: each literal that reads orders or
// their lines without the home, by key or a declaration, and the
// declarations it met.
struct Findings
{
    QStringList faults;
    QSet<int> met;
};

void judge(const Source &s, const Rules &rules, Findings &found)
{
    for (const Literal &literal : s.literals) {
        const bool orders = readsTable(literal.text, u"pedido"_s);
        const bool lines = !orders && readsTable(literal.text, u"pedidoitens"_s) &&
                           !readsTable(literal.text, u"pedidosalvo"_s);
        if (!orders && !lines)
            continue;
        if ((orders ? orderByKey() : lineByKey()).match(literal.text).hasMatch())
            continue;
        if (orders && readsSavedOrders(literal.text, rules))
            continue;
        const QString where = u"%1:%2 %3"_s.arg(s.path).arg(s.lineOf(literal.at))
                                  .arg(literal.name.isEmpty() ? plain(literal.text).left(60) : literal.name);
        const int entry = declaredAs(s, literal);
        if (entry < 0) {
            found.faults << where;
            continue;
        }
        found.met.insert(entry);
        const Declared &d = kDeclared[entry];
        if (d.reason != Reason::PieceOf)
            continue;
        const auto carrier = std::find_if(s.literals.begin(), s.literals.end(), [&d](const Literal &l) {
            return l.name == QLatin1String(d.carriedBy);
        });
        if (carrier == s.literals.end() || !readsSavedOrders(carrier->text, rules))
            found.faults << where + u" (o pedaço "_s + QLatin1String(d.carriedBy) +
                                u" não lê só os salvos)"_s;
    }
}

// The program's C++ read for statements; a statement put together from
// pieces added one to the next is read as one.
QList<Source> programSources()
{
    static const QList<Source> sources = [] {
        const QString root = qEnvironmentVariable("TARVELO_SOURCE_DIR");
        return sourcescan::programSources(root, {u"db/"_s}, sourcescan::Joins::Added);
    }();
    return sources;
}

QString sourceText(const QString &path)
{
    QFile file(QDir(qEnvironmentVariable("TARVELO_SOURCE_DIR")).filePath(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Whether a statement writes the figures of order lines: puts lines in,
// takes them out, or sets one of the figures a header sums.
bool writesLineFigures(const QString &sql)
{
    static const QRegularExpression whole(u"\\binsert\\s+into\\s+pedidoitens\\b|\\bdelete\\s+from\\s+pedidoitens\\b"
                                          u"|\\bdelete\\b[^;]*\\bpedidoitens\\b[^;]*\\bfrom\\b"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression update(u"\\bupdate\\s+pedidoitens\\b(.*)"_s,
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression figure(u"\\bset\\b.*\\b(qt|punit|vlliq|vldesc|vlbruto|vlcusto|vlcomissao)\\s*="_s,
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    if (whole.match(sql).hasMatch())
        return true;
    const auto m = update.match(sql);
    return m.hasMatch() && figure.match(m.captured(1)).hasMatch();
}

// Whether a source writes a header's totals: a statement that sets them, or
// a call of the writers that do.
bool writesHeaderTotals(const Source &s)
{
    static const QRegularExpression totals(u"\\bupdate\\s+pedido\\b(?!itens).*\\bset\\b.*\\b(vlliquido|vlcomissao)\\s*="_s,
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression writers(u"\\b(rewriteTotals|writeTotals|writeHeaderTotals)\\s*\\("_s);
    return writers.match(s.code).hasMatch() ||
           std::any_of(s.literals.begin(), s.literals.end(),
                       [](const Literal &l) { return totals.match(l.text).hasMatch(); });
}

// The columns that name a document: an order, quote or service order
// (pedido), a goods entry (nfentradas), an outgoing invoice (nfsaidas), a
// delivery load (cadlote). Every table of the schema with one is found here
// and declared below with how its rows stand to that document's Save.
const QRegularExpression &documentColumn()
{
    static const QRegularExpression column(
        u"^(numped|numpedorig|numpeddest|numpeddigitacao|numtransent|numtranssaida|numtranssaidanfnegociar|"
        u"codlote|lote)$"_s,
        QRegularExpression::CaseInsensitiveOption);
    return column;
}

// How the rows of a table naming a document stand to that document's Save,
// where the schema and the sources cannot tell. The documents themselves
// (a table keyed by a column naming a document) and the rows a window writes
// while its document is typed (those the writers of what a dropped document
// typed give back) are found, not declared.
enum class Rows {
    Lines,      // a document's lines, judged with their headers by the sweeps of orders above
    Written,    // rows written by the document's Save or by a later step on a saved one: each is saved by its writing
    Movement,   // a movement of stock or money that happened; given back with the document dropped
    WorkTable,  // a workstation's work rows or a log, read by no list of documents
};

struct DocumentTable
{
    const char *table;
    Rows rows;
    const char *byKey = nullptr; // how a statement reads the rows of one document, where every reader must
};

// clang-format off
const DocumentTable kDocumentTables[] = {
    // The dates an order's typing stamped on its products and customer, kept
    // to be given back when the order is dropped: read by no list.
    {"pedidocarimbo", Rows::WorkTable},
    // The lines of orders: judged with their headers (everyListOfOrdersReadsSavedOnes).
    {"pedidoitens", Rows::Lines},
    // An invoice's lines are written by its build; a Serie D's as they are
    // typed, the slip found by "Localizar" from "Novo" on.
    {"nfsaidasitens", Rows::Lines},
    {"cados", Rows::Written},        // a load's production order, written whole when generated
    // An order's installments, typed at its Save as work rows: read by the order's key.
    {"cadformapag", Rows::Written, "\\bnumped\\s*=\\s*(:|\\?)"},
    {"contaspagar", Rows::Written},  // a payable, written by a Save or a billing
    {"contasreceber", Rows::Written},// a title, written by the billing of a saved order
    {"credcli", Rows::Written},      // a customer's credit, written by a saved exchange or return
    {"vale", Rows::Written},         // a voucher, written by the closing of a sale to an employee
    {"loteitens", Rows::Written},    // goods put on a load, written at once by the loading
    {"nfparcelamento", Rows::Written}, // the payment rows of an NF-e, written with it
    {"situacao", Rows::Written},     // the production stages of a saved service order
    {"pedidoaux", Rows::Written},    // rows that come from outside the program
    {"pedidotroca", Rows::Written},  // rows that come from outside the program
    {"extratoitens", Rows::Movement},// a stock movement; given back with the order dropped (core/sales/orderdiscard.h)
    {"extratomp", Rows::Movement},   // a raw material's movement, written by a production step
    {"etiquetas", Rows::WorkTable},  // the labels a workstation stages; dropped with the order (core/sales/orderdiscard.h)
    {"notas_nfe", Rows::WorkTable},  // the invoices a workstation chose for the NF-e issuer
    {"log_sistema", Rows::WorkTable},// the log of what was done, read by no list of documents
};
// clang-format on

// Each document a window writes before its Save: how a statement reads only
// saved ones (by what its Save writes), how it reads one document by its
// key, and the sources of its own typing, which look for the unsaved.
struct DocumentRule
{
    const char *table;
    const char *saved;
    const char *byKey;
    QStringList own = {};
};

const QString kLeftDocuments = u"core/session/leftdocuments.cpp"_s;
// The writer and the windows that act on one entry chosen by its key.
const char *const kDocumentKeys = "\\b(numtransent|codproducao|codtroca)\\s*=\\s*:";
// A cheque batch and a cash deposit get their bank, and the batch's cheques
// their link to it, from the Save.
const char *const kBankOrCheques =
    "(?<!left )join\\s+contasreceber\\s+\\w+\\s+on\\s+\\w+\\.cod(custodia|deposito)\\s*="
    "|(?<!left )join\\s+bancos\\s+\\w+\\s+on\\s+\\w+\\.codbanco\\s*=\\s*\\w+\\.numbanco"
    "|numbanco\\s+in\\s*\\(\\s*select";
const char *const kBatchKeys = "\\bcod(custodia|deposito)\\s*=\\s*:";

// clang-format off
const DocumentRule kDocumentRules[] = {
    // Orders of every kind: the saved orders' view, or the counted sales.
    {"pedido", "\\bpedidosalvo\\b|\\bestatistica\\s*=\\s*'[SN]'", "\\bnumped\\s*=\\s*(:|\\?)|\\bnumped\\s+in\\s*\\(\\s*:"},
    {"nfentradas", "qtitens|dtatualizacao\\s+is\\s+not\\s+null", kDocumentKeys,
     {u"stock/receipt/receiptstock.cpp"_s, u"stock/receipt/tfrmentmercadoria.cpp"_s,
      u"stock/receipt/tfrmentradamercadorias.cpp"_s, kLeftDocuments}},
    {"producao", "estoquefisico", kDocumentKeys,
     {u"stock/production/productionrules.cpp"_s, u"stock/production/sheetwindow.cpp"_s}},
    {"troca", "emdigitacao|troca\\.numped\\s*=\\s*:", kDocumentKeys,
     {u"sales/returns/goodsreturn.cpp"_s, kLeftDocuments}},
    {"custodia", kBankOrCheques, kBatchKeys, {kLeftDocuments}},
    {"deposito", kBankOrCheques, kBatchKeys, {kLeftDocuments}},
    {"depositodinheiro", kBankOrCheques, kBatchKeys, {kLeftDocuments}},
    // A receipt's customer, a purchase order's supplier, are stored by the
    // Save; the housekeeping keeps every customer a receipt names, saved or not.
    {"recibo", "(?<!left )join\\s+cadcliente\\s+\\w+\\s+on\\s+\\w+\\.codcli\\s*=\\s*\\w+\\.codcliente",
     "\\bcodrecibo\\s*=\\s*:", {kLeftDocuments, u"app/housekeeping.cpp"_s}},
    {"pedidocompra", "(?<!left )join\\s+cadfornec\\s+on\\s+cadfornec\\.codfornec\\s*=\\s*pedidocompra\\.codfornec",
     "\\bnumped\\s*=\\s*:", {kLeftDocuments}},
    // A Serie D or service invoice as "Novo" left it has no customer and no
    // line: a reader joins the customer (or reads the customers first) or
    // reads the lines. The invoices' writer, and the access key's, whose
    // code no invoice may share, saved or not; the cancellation and the
    // invoices' view, which list every one for a clerk to act on; the DARF
    // summary, which adds up values (none on such a header).
    {"nfsaidas",
     "(?<!left )join\\s+cadcliente\\s+(\\w+\\s+)?on\\s+(\\w+\\.)?codcli\\s*=\\s*\\w+\\.codcli"
     "|from\\s+cadcliente\\b|join\\s+nfsaidasitens|from\\s+nfsaidasitens"
     "|exists\\s*\\(\\s*select\\s+1\\s+from\\s+nfsaidasitens",
     "\\b(numtranssaida|numped)\\s*=\\s*(:|\\?)|\\bnumnota(valida)?\\s*=\\s*:",
     {kLeftDocuments, u"app/housekeeping.cpp"_s, u"core/fiscal/accesskey.cpp"_s,
      u"core/fiscal/outgoinginvoice.cpp"_s, u"fiscal/cancellation/tfrmcancelamentonfsaida.cpp"_s,
      u"fiscal/invoices/tfrmvisualizanotasaida.cpp"_s, u"fiscal/exports/darfsummary.cpp"_s}},
};
// clang-format on

const DocumentRule *ruleOf(const QString &table)
{
    const auto *rule = std::find_if(std::begin(kDocumentRules), std::end(kDocumentRules),
                                    [&](const DocumentRule &r) { return table == QLatin1String(r.table); });
    return rule == std::end(kDocumentRules) ? nullptr : rule;
}

// The writers that give back what a document dropped had typed: its
// "Cancelar" and the next login. A statement deleting one table goes with
// the document the writer drops; one deleting several names its document
// among them.
struct DiscardWriter
{
    const char *file;
    const char *document;
};

const DiscardWriter kDiscardWriters[] = {
    {"core/sales/orderdiscard.cpp", "pedido"},
    {"fiscal/typing/typedorder.cpp", "pedido"},
    {"core/session/leftdocuments.cpp", nullptr},
};

// The tables of the schema with a column naming a document: those columns,
// and the primary key's.
struct DocumentSchema
{
    QMap<QString, QStringList> documentColumns;
    QMap<QString, QStringList> keys;

    // A document itself: its key is the column naming it.
    bool isDocument(const QString &table) const
    {
        const QStringList key = keys.value(table);
        return key.size() == 1 && documentColumns.value(table).contains(key.first(), Qt::CaseInsensitive);
    }
};

// The tables one delete statement takes rows from, its aliases resolved.
QStringList deletedTables(const QString &sql)
{
    static const QRegularExpression single(u"^\\s*delete\\s+from\\s+(\\w+)"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression several(u"^\\s*delete\\s+([\\w\\s,]+?)\\s+from\\b"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression named(u"\\b(?:from|join)\\s+(\\w+)(?:\\s+(?:as\\s+)?(\\w+))?"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    static const QStringList words{u"on"_s, u"left"_s, u"right"_s, u"inner"_s, u"join"_s, u"where"_s, u"using"_s};
    if (const auto m = single.match(sql); m.hasMatch())
        return {m.captured(1).toLower()};
    const auto m = several.match(sql);
    if (!m.hasMatch())
        return {};
    QMap<QString, QString> tableOf;
    for (auto it = named.globalMatch(sql); it.hasNext();) {
        const auto n = it.next();
        const QString table = n.captured(1).toLower();
        tableOf[table] = table;
        if (!n.captured(2).isEmpty() && !words.contains(n.captured(2).toLower()))
            tableOf[n.captured(2).toLower()] = table;
    }
    QStringList tables;
    for (const QString &target : m.captured(1).split(u',', Qt::SkipEmptyParts))
        tables << tableOf.value(target.trimmed().toLower(), target.trimmed().toLower());
    return tables;
}

// The rows a window writes before its document's Save, found: every table
// naming a document that the discard writers delete, not a document itself
// nor declared above, with the documents it goes with.
struct Classified
{
    QMap<QString, QSet<QString>> typing;
    QStringList faults;
};

Classified classify(const QList<Source> &sources, const DocumentSchema &schema)
{
    Classified found;
    for (const DiscardWriter &writer : kDiscardWriters) {
        const auto source = std::find_if(sources.begin(), sources.end(),
                                         [&](const Source &s) { return s.path == QLatin1String(writer.file); });
        if (source == sources.end()) {
            found.faults << u"sem o descarte %1"_s.arg(QLatin1String(writer.file));
            continue;
        }
        for (const Literal &literal : source->literals) {
            const QStringList tables = deletedTables(literal.text);
            QSet<QString> documents;
            for (const QString &t : tables)
                if (ruleOf(t))
                    documents.insert(t);
            if (tables.size() == 1 && writer.document)
                documents.insert(QLatin1String(writer.document));
            for (const QString &t : tables) {
                if (!schema.documentColumns.contains(t) || schema.isDocument(t))
                    continue;
                const auto declared = std::find_if(std::begin(kDocumentTables), std::end(kDocumentTables),
                                                   [&](const DocumentTable &d) { return t == QLatin1String(d.table); });
                if (declared != std::end(kDocumentTables)) {
                    if (declared->rows == Rows::Written)
                        found.faults << u"%1: escrita por um Salvar e devolvida com o documento largado (%2)"_s
                                            .arg(t, QLatin1String(writer.file));
                    continue;
                }
                found.typing[t].unite(documents);
                if (documents.isEmpty())
                    found.faults << u"%1: apagada por %2 sem documento com regra de salvo"_s.arg(t, QLatin1String(writer.file));
            }
        }
    }
    return found;
}

QString anyOf(const QStringList &patterns)
{
    return patterns.isEmpty() ? u"(?!)"_s : u"(?:"_s + patterns.join(u")|(?:"_s) + u")"_s;
}

// The statements of `sources` that read the rows of a table written while
// its document is typed neither through saved documents nor by one
// document's key.
QStringList unsavedReads(const QList<Source> &sources, const QString &table, const QSet<QString> &documents,
                         const DocumentSchema &schema, int *readers = nullptr)
{
    QStringList saved, byKey, own;
    for (const QString &document : documents) {
        const DocumentRule *rule = ruleOf(document);
        saved << QString::fromLatin1(rule->saved);
        byKey << QString::fromLatin1(rule->byKey);
        own << rule->own;
    }
    // The table's own columns naming a document, and its key.
    const QStringList columns = schema.documentColumns.value(table) + schema.keys.value(table);
    byKey << u"\\b(%1)\\s*=\\s*(:|\\?)"_s.arg(columns.join(u'|'));
    for (const DiscardWriter &writer : kDiscardWriters)
        own << QLatin1String(writer.file);
    const QRegularExpression savedRead(anyOf(saved), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression keyRead(anyOf(byKey), QRegularExpression::CaseInsensitiveOption);
    QStringList faults;
    for (const Source &s : sources) {
        if (own.contains(s.path))
            continue;
        for (const Literal &literal : s.literals) {
            if (!readsTable(literal.text, table))
                continue;
            if (readers)
                ++*readers;
            if (!savedRead.match(literal.text).hasMatch() && !keyRead.match(literal.text).hasMatch())
                faults << u"%1 %2:%3"_s.arg(table, s.path).arg(s.lineOf(literal.at));
        }
    }
    return faults;
}

} // namespace

class TestDocumentosSalvos : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void viewHasEveryColumnOfOrders();
    void everyListOfOrdersReadsSavedOnes();
    void sweepFindsAListThatLostItsHome_data();
    void sweepFindsAListThatLostItsHome();
    void everyReaderOfOtherDocumentsSkipsUnsaved_data();
    void everyReaderOfOtherDocumentsSkipsUnsaved();
    void everyWriterOfOrderLinesKeepsItsHeader();
    void everyTableOfADocumentIsDeclared();
    void everyReaderOfTypedRowsReadsSavedOnes();
    void sweepFindsAReportReadingTypedRows();
    void sweepFindsADiscardForgettingATable();

private:
    Rules m_rules;
    DocumentSchema m_schema;
};

void TestDocumentosSalvos::initTestCase()
{
    QVERIFY2(!qEnvironmentVariable("TARVELO_SOURCE_DIR").isEmpty(), "TARVELO_SOURCE_DIR");
    QStringList columns;
    auto rows = platform::sql::rows(u"select column_name from information_schema.columns "
                                    u"where table_schema = database() and table_name = 'pedido'"_s);
    for (; !rows->Eof(); rows->Next())
        columns << rows->fieldAt(0).AsString();
    // The view's condition as the server keeps it: its columns named with
    // their database and table, in back quotes.
    QString definition = tests::scalar(u"select view_definition from information_schema.views "
                                       u"where table_schema = database() and table_name = 'pedidosalvo'"_s)
                             .toString();
    const qsizetype where = definition.lastIndexOf(u" where "_s, -1, Qt::CaseInsensitive);
    QVERIFY2(where > 0, qPrintable(definition));
    definition = definition.mid(where + 7);
    definition.remove(QRegularExpression(u"`\\w+`\\.`\\w+`\\."_s));
    definition.remove(u'`');
    m_rules.saved = viewCondition(definition, columns);
    QVERIFY(m_rules.saved.isValid());
    QVERIFY2(m_rules.saved.match(u"where (p.Estatistica is not null or p.dtfatura is not null)"_s).hasMatch(),
             qPrintable(m_rules.saved.pattern()));
    auto named = platform::sql::rows(u"select c.table_name, c.column_name from information_schema.columns c "
                                     u"join information_schema.tables t on t.table_schema = c.table_schema "
                                     u" and t.table_name = c.table_name and t.table_type = 'BASE TABLE' "
                                     u"where c.table_schema = database()"_s);
    for (; !named->Eof(); named->Next()) {
        if (documentColumn().match(named->fieldAt(1).AsString()).hasMatch())
            m_schema.documentColumns[named->fieldAt(0).AsString().toLower()] << named->fieldAt(1).AsString().toLower();
    }
    auto keys = platform::sql::rows(u"select table_name, column_name from information_schema.key_column_usage "
                                    u"where table_schema = database() and constraint_name = 'PRIMARY' "
                                    u"order by table_name, ordinal_position"_s);
    for (; !keys->Eof(); keys->Next())
        m_schema.keys[keys->fieldAt(0).AsString().toLower()] << keys->fieldAt(1).AsString().toLower();
}

// The view names pedido's columns as they were when it was made: a column
// added to pedido later and not to the view is missing from every list.
void TestDocumentosSalvos::viewHasEveryColumnOfOrders()
{
    const auto columns = [](const QString &table) {
        return tests::scalar(u"select group_concat(column_name order by ordinal_position) "
                             u"from information_schema.columns "
                             u"where table_schema = database() and table_name = ?"_s,
                             {table})
            .toString();
    };
    QCOMPARE(columns(u"pedidosalvo"_s), columns(u"pedido"_s));
}

void TestDocumentosSalvos::everyListOfOrdersReadsSavedOnes()
{
    Findings found;
    const QList<Source> sources = programSources();
    QVERIFY(sources.size() > 100);
    for (const Source &s : sources)
        judge(s, m_rules, found);
    QStringList stale;
    for (int i = 0; i < int(std::size(kDeclared)); ++i) {
        if (!found.met.contains(i))
            stale << u"%1 %2 (%3)"_s.arg(QLatin1String(kDeclared[i].file), QString::fromUtf8(kDeclared[i].statement),
                                         QString::fromUtf8(reasonName(kDeclared[i].reason)));
    }
    QVERIFY2(found.faults.isEmpty(),
             qPrintable(u"lêem pedidos não salvos (leia pedidosalvo, ou diga por quê):\n  "_s +
                        found.faults.join(u"\n  "_s)));
    QVERIFY2(stale.isEmpty(), qPrintable(u"declarada e não encontrada:\n  "_s + stale.join(u"\n  "_s)));
}

void TestDocumentosSalvos::sweepFindsAListThatLostItsHome_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // A load's return list, the invoice generation's list and a sales report,
    // each as the sources hold it but for its saved-orders condition.
    QTest::newRow("devolucao do lote") << u"sales/loads/loadprints.cpp"_s
                                       << u"           from pedidosalvo p\n"_s << u"           from pedido p\n"_s;
    QTest::newRow("pedidos sem lote") << u"sales/loads/tfrmmotagemlote.cpp"_s
                                      << u"from pedidosalvo p\njoin cadcliente c on c.codcli = p.codcli\n"
                                         u"where (p.lote is null"_s
                                      << u"from pedido p\njoin cadcliente c on c.codcli = p.codcli\n"
                                         u"where (p.lote is null"_s;
    QTest::newRow("gerar nota fiscal") << u"fiscal/invoices/tfrmgeranotafiscal.cpp"_s
                                       << u"  and (p.Estatistica is not null or p.dtfatura is not null)\n"_s
                                       << QString();
    QTest::newRow("relacao de vendas") << u"reports/sales/tfrmrelacaovendas.cpp"_s
                                       << u"where p.Estatistica = 'S' and "_s << u"where "_s;
}

// The sweep's own judgement on the real sources with one list's home taken
// away: it must find that list, so that a list losing its home later is
// found too.
void TestDocumentosSalvos::sweepFindsAListThatLostItsHome()
{
    QFETCH(QString, file);
    QFETCH(QString, from);
    QFETCH(QString, to);
    const QString text = sourceText(file);
    QVERIFY2(text.contains(from), qPrintable(file));
    Findings asIs, planted;
    judge(sourcescan::lexed(file, text, sourcescan::Joins::Added), m_rules, asIs);
    QVERIFY2(asIs.faults.isEmpty(), qPrintable(asIs.faults.join(u", "_s)));
    QString changed = text;
    changed.replace(changed.indexOf(from), from.size(), to);
    judge(sourcescan::lexed(file, changed, sourcescan::Joins::Added), m_rules, planted);
    QCOMPARE(planted.faults.size(), 1);
}

void TestDocumentosSalvos::everyReaderOfOtherDocumentsSkipsUnsaved_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("byKey");
    QTest::addColumn<QStringList>("exempt");
    // Orders are judged by the sweeps above.
    for (const DocumentRule &rule : kDocumentRules)
        if (rule.table != "pedido"_L1)
            QTest::newRow(rule.table) << QString::fromLatin1(rule.table) << QString::fromLatin1(rule.saved)
                                      << QString::fromLatin1(rule.byKey) << rule.own;
}

// Each statement that reads the headers of another document written before
// its Save skips those not saved, by what its Save writes, unless it acts on
// one document named by its key (chosen from a list that did) or belongs to
// the document's own writer.
void TestDocumentosSalvos::everyReaderOfOtherDocumentsSkipsUnsaved()
{
    QFETCH(QString, table);
    QFETCH(QString, saved);
    QFETCH(QString, byKey);
    QFETCH(QStringList, exempt);
    const QRegularExpression savedCondition(saved, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression oneDocument(byKey, QRegularExpression::CaseInsensitiveOption);
    QVERIFY(savedCondition.isValid() && oneDocument.isValid());
    QStringList counting;
    int readers = 0;
    for (const Source &s : programSources()) {
        if (exempt.contains(s.path))
            continue;
        for (const Literal &literal : s.literals) {
            if (!readsTable(literal.text, table))
                continue;
            ++readers;
            if (!savedCondition.match(literal.text).hasMatch() && !oneDocument.match(literal.text).hasMatch())
                counting << u"%1:%2"_s.arg(s.path).arg(s.lineOf(literal.at));
        }
    }
    QVERIFY2(readers > 0, "nenhuma leitura encontrada");
    QVERIFY2(counting.isEmpty(), qPrintable(u"lêem documentos não salvos: "_s + counting.join(u", "_s)));
}

// A saved order's header says what its lines say at every commit: every
// source that writes the figures of order lines (by a statement, or by a
// dataset that posts them) is declared with how its header keeps up, and
// one that says it writes the header with its lines does. A writer added
// later fails here until it is declared.
void TestDocumentosSalvos::everyWriterOfOrderLinesKeepsItsHeader()
{
    static const QRegularExpression postsLines(
        u"setUpdateTable\\s*\\(\\s*(QStringLiteral\\s*\\(\\s*)?u?\"pedidoitens\""_s);
    const QList<Source> sources = programSources();
    QStringList undeclared, without, met;
    for (const Source &s : sources) {
        const bool writes = postsLines.match(s.text).hasMatch() ||
                            std::any_of(s.literals.begin(), s.literals.end(),
                                        [](const Literal &l) { return writesLineFigures(l.text); });
        if (!writes)
            continue;
        const auto declared = std::find_if(std::begin(kLineWriters), std::end(kLineWriters),
                                           [&s](const LineWriter &w) { return s.path == QLatin1String(w.file); });
        if (declared == std::end(kLineWriters)) {
            undeclared << s.path;
            continue;
        }
        met << s.path;
        if (declared->how != LineWrite::WithHeader)
            continue;
        // A window's class may keep its line steps in a file of its own
        // (tfrmvendasnq.cpp, tfrmvendasnqitens.cpp).
        const QString stem = s.path.chopped(4);
        const bool header = std::any_of(sources.begin(), sources.end(), [&stem](const Source &other) {
            return other.path.startsWith(stem) && writesHeaderTotals(other);
        });
        if (!header)
            without << s.path;
    }
    QStringList stale;
    for (const LineWriter &w : kLineWriters) {
        if (!met.contains(QLatin1String(w.file)))
            stale << QLatin1String(w.file);
    }
    QVERIFY2(undeclared.isEmpty(),
             qPrintable(u"gravam linhas de pedido sem dizer como o cabeçalho acompanha:\n  "_s +
                        undeclared.join(u"\n  "_s)));
    QVERIFY2(without.isEmpty(),
             qPrintable(u"gravam linhas sem os totais do cabeçalho:\n  "_s + without.join(u"\n  "_s)));
    QVERIFY2(stale.isEmpty(), qPrintable(u"declarada e não encontrada:\n  "_s + stale.join(u"\n  "_s)));
}

// Every table with a column naming a document is found in the schema, not
// in a list: a document itself (keyed by that column), the rows written
// while it is typed (found from what its discard gives back), or one
// declared with how its rows stand to the document's Save. One added later
// fails here until it is one of them.
void TestDocumentosSalvos::everyTableOfADocumentIsDeclared()
{
    const Classified classified = classify(programSources(), m_schema);
    QSet<QString> declared;
    for (const DocumentTable &t : kDocumentTables)
        declared.insert(QLatin1String(t.table));
    QStringList undeclared, stale, kinds;
    for (auto it = m_schema.documentColumns.begin(); it != m_schema.documentColumns.end(); ++it) {
        const QString &t = it.key();
        if (m_schema.isDocument(t))
            kinds << t + u" (documento)"_s;
        else if (classified.typing.contains(t))
            kinds << t + u" (digitado antes do Salvar, com "_s +
                         QStringList(classified.typing[t].begin(), classified.typing[t].end()).join(u", "_s) + u')';
        else if (declared.contains(t))
            kinds << t + u" (declarada)"_s;
        else
            undeclared << t;
    }
    for (const QString &t : std::as_const(declared))
        if (!m_schema.documentColumns.contains(t) || m_schema.isDocument(t) || classified.typing.contains(t))
            stale << t;
    undeclared.sort();
    stale.sort();
    qInfo().noquote() << u"tabelas de documentos: "_s << kinds.join(u", "_s);
    QVERIFY2(classified.faults.isEmpty(), qPrintable(classified.faults.join(u"\n  "_s)));
    QVERIFY2(undeclared.isEmpty(),
             qPrintable(u"tabelas que nomeiam um documento sem dizer como ficam até o Salvar:\n  "_s +
                        undeclared.join(u"\n  "_s)));
    QVERIFY2(stale.isEmpty(), qPrintable(u"declarada e não encontrada (ou achada de outro tipo):\n  "_s +
                                         stale.join(u"\n  "_s)));
}

// Every statement of the program, reports among it, that lists, sums, prints
// or exports the rows a window writes while a document is typed reads them
// through the saved documents; one that reads one document's rows by its key
// may read them unsaved.
void TestDocumentosSalvos::everyReaderOfTypedRowsReadsSavedOnes()
{
    const QList<Source> sources = programSources();
    const Classified classified = classify(sources, m_schema);
    QVERIFY(classified.typing.contains(u"liberacaopreco"_s));
    QStringList faults;
    for (auto it = classified.typing.begin(); it != classified.typing.end(); ++it) {
        int readers = 0;
        faults << unsavedReads(sources, it.key(), it.value(), m_schema, &readers);
        qInfo().noquote() << u"%1: %2 leituras"_s.arg(it.key()).arg(readers);
    }
    // The work rows read by their document's key alone.
    for (const DocumentTable &t : kDocumentTables) {
        if (!t.byKey)
            continue;
        const QRegularExpression byKey(QString::fromLatin1(t.byKey), QRegularExpression::CaseInsensitiveOption);
        int readers = 0;
        for (const Source &s : sources)
            for (const Literal &literal : s.literals)
                if (readsTable(literal.text, QLatin1String(t.table)) && ++readers &&
                    !byKey.match(literal.text).hasMatch())
                    faults << u"%1 %2:%3"_s.arg(QLatin1String(t.table), s.path).arg(s.lineOf(literal.at));
        QVERIFY2(readers > 0, t.table);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(u"lêem o que se digita antes do Salvar:\n  "_s + faults.join(u"\n  "_s)));
}

// The price-release analysis as the sources hold it but for its saved
// orders' join: the sweep must find it.
void TestDocumentosSalvos::sweepFindsAReportReadingTypedRows()
{
    const QString file = u"reports/products/tfrmanaliseliberacaopreco.cpp"_s;
    const QString join = u"join pedidosalvo p on p.numped = l.numped\n"_s;
    const QString text = sourceText(file);
    QVERIFY2(text.contains(join), qPrintable(file));
    const Classified classified = classify(programSources(), m_schema);
    const QSet<QString> documents = classified.typing.value(u"liberacaopreco"_s);
    QCOMPARE(unsavedReads({sourcescan::lexed(file, text, sourcescan::Joins::Added)}, u"liberacaopreco"_s, documents,
                          m_schema),
             QStringList());
    QString planted = text;
    planted.remove(join);
    QCOMPARE(unsavedReads({sourcescan::lexed(file, planted, sourcescan::Joins::Added)}, u"liberacaopreco"_s,
                          documents, m_schema)
                 .size(),
             1);
}

// The order's discard as the sources hold it but forgetting the releases:
// they are no longer found given back with the order, and the table stands
// undeclared.
void TestDocumentosSalvos::sweepFindsADiscardForgettingATable()
{
    const QString file = u"core/sales/orderdiscard.cpp"_s;
    const QString releases = u"constexpr auto kDeleteReleases = \"delete from liberacaopreco where numped = :numped\";"_s;
    QString text = sourceText(file);
    QVERIFY2(text.contains(releases), qPrintable(file));
    QList<Source> sources = programSources();
    QVERIFY(classify(sources, m_schema).typing.contains(u"liberacaopreco"_s));
    text.replace(releases, u"constexpr auto kDeleteReleases = \"select 1\";"_s);
    for (Source &s : sources)
        if (s.path == file)
            s = sourcescan::lexed(file, text, sourcescan::Joins::Added);
    QVERIFY(!classify(sources, m_schema).typing.contains(u"liberacaopreco"_s));
}

TARVELO_TEST_MAIN(TestDocumentosSalvos)
#include "tst_documentossalvos.moc"
