/*
 * Prints goods and service invoices on forms whose places come from a database row of line and
 * column numbers. A FormLayout is read from that row, gives the page profile and answers for each
 * place by its column name. Each print function opens the job, gathers its texts and figures in a
 * FormWriter, runs the items through printItems and calls finish, which works out the room of each
 * piece and sends it to the job. The result says whether all items fitted; the form is printed
 * either way, and ending the job is left to the caller.
 */
#include "fiscal/layout/invoiceprint.h"

#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/numbers/format.h"
#include "platform/print/matrixlayout.h"
#include "platform/print/printjob.h"
#include "platform/print/roomtext.h"

namespace invoiceprint {

using platform::Money;
using platform::PrintContext;
namespace Style = platform::Style;

const QString kTooManyItems =
    QStringLiteral("ATENÇÃO: Quantidade de itens excedeu os limites da Nota Fiscal...");

namespace {

// The first parameters row's layout; the first row found.
constexpr auto kGoodsLayout = R"(
select l.* from cadparametos p join cadlayoutnf l on l.CodLayout = p.codLayoutVenda
order by p.codempresa limit 1)";
// Since the limit applies after the join, a company whose layout code matches no layout is passed
// over, and the next one by codempresa that has a layout is used. The goods query works the same
// way.
constexpr auto kServiceLayout = R"(
select l.* from cadparametos p join cadlayoutnf l on l.CodLayout = p.codLayoutServico
order by p.codempresa limit 1)";

// Gives nothing when no parameters row leads to a layout, so the caller must test the result
// before printing.
std::optional<FormLayout> read(const char *sql, platform::Connection *connection)
{
    const auto row = platform::sql::rows(sql, {}, connection);
    if (row->IsEmpty())
        return std::nullopt;
    // Names are stored in lower case, and the lookup lowers its argument as well, so the spelling
    // used in the printing code need not match the case of the database columns.
    QHash<QString, int> places;
    for (const platform::Field *field : row->fields())
        places.insert(field->fieldName().toLower(), int(field->AsInteger()));
    return FormLayout(places);
}

// Fields print compressed unless a step says otherwise.
constexpr int kField = Style::Cpi20;
const QString kAmount = QStringLiteral("##,##0.00");

// The form's texts and figures are gathered first and placed at the end,
// each kept to the room the layout leaves it: up to the next place of its
// line with a blank between, else the form's last column (a place typed past
// it, the paper's edge). A layout's places are typed by the user, so the room
// of each is found on the form as typed.
class FormWriter
{
public:
    FormWriter(platform::PrintJob &job, const FormLayout &layout) : job(job), at(layout) {}

    void text(const char *line, const char *column, const QString &text, int style = kField)
    {
        put(at[line], column, text, style);
    }
    // A place the layout leaves empty prints nothing.
    void put(int line, const char *column, const QString &text, int style = kField)
    {
        // Both the line and the column must be above zero. An empty text is not gathered at all,
        // so it takes no room from its neighbour on the left.
        if (!text.isEmpty() && line > 0 && at[column] > 0)
            m_placed.append({line, at[column], text, style, false});
    }
    // Unlike an empty text, a zero value is gathered and printed through its mask. Only a missing
    // line or column keeps a figure off the form.
    void number(const char *line, const char *column, const QString &mask, double value)
    {
        number(at[line], column, mask, value);
    }
    void number(int line, const char *column, const QString &mask, double value)
    {
        if (line > 0 && at[column] > 0)
            m_placed.append({line, at[column], platform::maskedFigure(mask, value),
                             kField, true});
    }
    void number(int line, const char *column, const QString &mask, Money value)
    {
        if (line > 0 && at[column] > 0)
            m_placed.append({line, at[column], platform::maskedFigure(mask, value),
                             kField, true});
    }
    // The first `width` characters of the text.
    QString cut(const QString &text, const char *width) const { return text.left(std::max(0, at[width])); }

    // Places what was gathered, each within its room.
    void finish()
    {
        // Must run after the last text or figure is gathered, because the room of each one depends
        // on what else stands on its line.
        const platform::PrintProfile &profile = job.profile();
        const int columnUnits = platform::matrix::charUnits(profile.cpi);
        for (const Placed &p : std::as_const(m_placed)) {
            int next = 0;
            // Finds the nearest place to the right on the same line, in whatever order the pieces
            // were gathered. Pieces typed at the very same column do not limit each other.
            for (const Placed &other : std::as_const(m_placed)) {
                if (other.line == p.line && other.column > p.column && (next == 0 || other.column < next))
                    next = other.column;
            }
            const int from = (p.column - 1) * columnUnits;
            // A column typed past the form's width would leave no room up to the last column, so
            // the paper's printable edge is used as the end instead.
            const int end = p.column > profile.columns ? platform::matrix::printableUnits(profile)
                                                       : profile.columns * columnUnits;
            // Places are counted in columns of the profile's pitch, but text may print narrower,
            // so the room is measured in units. Say a column is 10 units and a compressed
            // character 6: from column 10 to 20 there are 10 x 10 - 1 = 99 units, room for 16
            // characters. At the profile's own pitch the missing unit turns 10 characters into 9,
            // which leaves the blank between.
            const int units = next > 0 ? (next - p.column) * columnUnits - 1 : end - from;
            // At least one character is kept even where the layout leaves no room or a negative
            // one.
            const int room = std::max(1, units / platform::matrix::charUnits(platform::pitchOf(p.style, profile.cpi)));
            if (p.figure)
                job.figureText(p.line, p.column, room, p.text, p.style);
            else
                job.field(p.line, p.column, room, p.text, p.style);
        }
        // Emptied so that a second call would not print the same pieces again.
        m_placed.clear();
    }

    // Both are references, so the job and the layout must outlive the writer.
    platform::PrintJob &job;
    const FormLayout &at;

private:
    struct Placed
    {
        int line;
        int column;
        QString text;
        int style;
        bool figure;
    };
    QList<Placed> m_placed;
};

double number(const PrintContext &c, const QString &field)
{
    return c.money(field).toDouble();
}

// A customer's document: the CNPJ, or the CPF when the CNPJ is too short
// to be one (an empty mask).
QString documentOf(const PrintContext &c, const QString &cnpj, const QString &cpf, int shortest)
{
    // The length is measured without outer blanks, and `shortest` is the least that still counts
    // as a CNPJ: with 7, a value of 6 characters gives way to the CPF and one of 7 is printed.
    const QString value = c.text(cnpj);
    return value.trimmed().size() < shortest ? c.text(cpf) : value;
}

QString dateText(const PrintContext &c, const QString &field, const QString &format = QStringLiteral("dd/MM/yyyy"))
{
    // A missing or invalid date becomes an empty text, which the writer then leaves off the form.
    const QDate date = c.field(field).toDate();
    return date.isValid() ? date.toString(format) : QString();
}

// The lines from `first`, one every PulaLinhas lines, at most QtdeItens of
// them; false when some were left out.
template <typename PrintLine>
bool printItems(FormWriter &form, const platform::ReportRows *lines, int first, PrintLine printLine)
{
    const int capacity = std::max(0, form.at["QtdeItens"]);
    const int count = lines ? lines->count() : 0;
    int line = first;
    for (int row = 0; row < count && row < capacity; ++row) {
        printLine(PrintContext(*lines, row), line);
        line += form.at["PulaLinhas"];
    }
    return count <= capacity;
}

void printObservationLines(FormWriter &form, const QStringList &observations)
{
    // Observations go on consecutive lines, at most five of them; further ones are not printed and
    // do not affect the result.
    for (int i = 0; i < 5 && i < observations.size(); ++i)
        form.put(form.at["LinObsAleatoria2"] + i, "ColObsAleatoria2",
                 form.cut(observations[i], "TamObsAleatoria2"));
}

} // namespace

std::optional<FormLayout> FormLayout::goods(platform::Connection *connection)
{
    return read(kGoodsLayout, connection);
}

std::optional<FormLayout> FormLayout::service(platform::Connection *connection)
{
    return read(kServiceLayout, connection);
}

int FormLayout::operator[](const char *column) const
{
    // A name the row does not have gives 0, the same as a place left empty. A misspelled name
    // therefore prints nothing and raises no error.
    return m_places.value(QString::fromLatin1(column).toLower());
}

platform::PrintProfile FormLayout::profile(const QString &title) const
{
    platform::PrintProfile profile{title};
    // A layout whose page was never typed prints on the usual page.
    if ((*this)["QtLinhasDoc"] > 0)
        profile.lines = (*this)["QtLinhasDoc"];
    if ((*this)["QtColunasDoc"] > 0)
        profile.columns = (*this)["QtColunasDoc"];
    // This pitch is the unit in which the layout's columns are counted, whatever pitch a field
    // prints in. Changing it would move every place on the form.
    profile.cpi = 12;
    return profile;
}

bool printGoodsInvoice(platform::PrintJob &job, const FormLayout &layout, const GoodsInvoice &invoice)
{
    FormWriter form(job, layout);
    const PrintContext &h = invoice.header;
    job.open();

    form.text("LinIndicSaida", "ColIndicSaida", QStringLiteral("X"), Style::Default);
    // The same flag governs the number at the head and at the foot, so it appears in both places
    // or in neither.
    if (invoice.printNumber)
        form.text("LinNumNotaCab", "ColNumNotaCab", h.text(QStringLiteral("numnota")), kField | Style::Bold);

    form.text("LinDescNatOper", "ColDescNatOper", form.cut(invoice.natureOfOperation, "TamDescNatOper"));
    form.text("LinCFOP", "ColCFOP", h.text(QStringLiteral("cfop")));
    // Only the name is cut to TamNome; the separator and the customer code follow it, so the whole
    // text can be longer than that width and is then held by the room found in finish.
    form.text("LinNome", "ColNome",
              form.cut(h.text(QStringLiteral("cliente")), "TamNome") + QStringLiteral(" - ")
                  + h.text(QStringLiteral("codcli")));
    form.text("LinCNPJ", "ColCNPJ", documentOf(h, QStringLiteral("cnpj"), QStringLiteral("cpf"), 7));
    form.text("LinEndereco", "ColEndereco", form.cut(h.text(QStringLiteral("endereco")), "TamEndereco"));
    form.text("LinNumero", "ColNumero", form.cut(h.text(QStringLiteral("numero")), "TamEndereco"));
    form.text("LinBairro", "ColBairro", form.cut(h.text(QStringLiteral("bairro")), "TamBairro"));
    form.text("LinCEP", "ColCEP", h.text(QStringLiteral("cep")));
    form.text("LinMunicipio", "ColMunicipio", h.text(QStringLiteral("cidade")));
    form.text("LinFone", "ColFone", h.text(QStringLiteral("tel1")));
    form.text("LinUF", "ColUF", h.text(QStringLiteral("uf")));
    form.text("LinIECliente", "ColIECliente", h.text(QStringLiteral("ie")));
    form.text("LinDtEmissao", "ColDtEmissao", dateText(h, QStringLiteral("dtemissao")));
    // The departure date is the day handed in by the caller, not a field of the invoice header.
    form.text("LinDtSaida", "ColDtSaida", invoice.today.toString(QStringLiteral("dd/MM/yyyy")));

    const bool fitted =
        printItems(form, invoice.lines, layout["LinCodItens"], [&](const PrintContext &item, int line) {
            // Quantity and price stay Money so that their product below is exact; the tax figures
            // are only printed, so they pass as doubles.
            const Money quantity = item.money(QStringLiteral("qtsaida"));
            const Money price = item.money(QStringLiteral("prvenda"));
            form.put(line, "ColCodItens", item.text(QStringLiteral("codprod")));
            form.put(line, "ColDescricao", form.cut(item.text(QStringLiteral("descricao")), "TamDescricao"));
            form.put(line, "ColCLFiscal", QStringLiteral("00"));
            form.put(line, "ColUnd", item.text(QStringLiteral("und")));
            form.number(line, "ColQtde", QStringLiteral("##0"), quantity);
            form.number(line, "ColVlUnit", kAmount, price);
            // The exact product rounded once to four decimals, halves away
            // from zero, then to the cent by the mask: 0,9165 x 0,3 is
            // 0,27495, so 0,2750, printed 0,28.
            form.number(line, "ColVlTotal", kAmount, price * quantity);
            form.number(line, "ColAliqICMS", QStringLiteral("##,##0"), number(item, QStringLiteral("aliqicms")));
            form.number(line, "ColAliqIPI", QStringLiteral("##,##0"), number(item, QStringLiteral("aliqipi")));
            form.number(line, "ColVlIPI", kAmount, number(item, QStringLiteral("vlipi")));
        });

    form.number("LinColBaseICMS", "ColBaseICMS", kAmount, number(h, QStringLiteral("baseicms")));
    form.number("LinVlTotalICMS", "ColVlTotalICMS", kAmount, number(h, QStringLiteral("vlicms")));
    form.number("LinBaseST", "ColBaseST", kAmount, number(h, QStringLiteral("basesubstituicao")));
    form.number("LinVlTotalST", "ColVlTotalST", kAmount, number(h, QStringLiteral("vlsubstituicao")));
    form.number("LinVlTotalProdutos", "ColVlTotalProdutos", kAmount, number(h, QStringLiteral("vlprod")));
    // Freight and insurance are fixed at zero and still print as figures wherever the layout gives
    // them a place.
    form.number("LinVlTotalFrete", "ColVlTotalFrete", kAmount, 0);
    form.number("LinVlTotalSeguro", "ColVlTotalSeguro", kAmount, 0);
    form.number("LinVlTotalOutrasDespesas", "ColVlTotalOutrasDespesas", kAmount,
                number(h, QStringLiteral("vldespacessoria")));
    form.number("LinVlTotalIPI", "ColVlTotalIPI", kAmount, number(h, QStringLiteral("VlIPI")));
    form.number("LinVlTotalNF", "ColVlTotalNF", kAmount, number(h, QStringLiteral("vlnota")));

    form.text("LinTransportador", "ColTransportador",
              form.cut(h.text(QStringLiteral("Transportador")), "TamTransportador"));
    // Only the exact word EMITENTE prints 1; any other value, an empty one included, prints 2.
    form.text("LinContaFrete", "ColContaFrete",
              h.text(QStringLiteral("ModFrete")) == QLatin1String("EMITENTE") ? QStringLiteral("1")
                                                                             : QStringLiteral("2"));
    form.text("LinPlaca", "ColPlaca", h.text(QStringLiteral("PlacaVeiculo")));
    form.text("LinPlacaUF", "ColPlacaUF", h.text(QStringLiteral("UFVeiculo")));
    // The carrier's CNPJ is accepted from 6 characters, one fewer than the customer's.
    form.text("LinTransportadorCNPJ", "ColTransportadorCNPJ",
              documentOf(h, QStringLiteral("CNPJTransportador"), QStringLiteral("CPFTransportador"), 6));
    form.text("LinTransportadorEndereco", "ColTransportadorEndereco",
              form.cut(h.text(QStringLiteral("EnderecoTrasportador")), "TamTransportadorEndereco"));
    form.text("LinTransportadorMunicipio", "ColTransportadorMunicipio",
              form.cut(h.text(QStringLiteral("CidadeTransportador")), "TamTransportadorMunicipio"));
    form.text("LinTransportadorUF", "ColTransportadorUF", h.text(QStringLiteral("UFTransportador")));
    form.text("LinTransportadorIE", "ColTransportadorIE", h.text(QStringLiteral("IETransportador")));

    // A volume count on the header wins; when it is 0, the quantity handed in with the invoice is
    // printed in its place.
    const qint64 volumes = h.integer(QStringLiteral("QtVolumes"));
    form.text("LinQtdeVolumes", "ColQtdeVolumes",
              volumes != 0 ? QString::number(volumes) : platform::formatPrintValue(invoice.quantity));
    form.number("LinPesoBruto", "ColPesoBruto", kAmount, invoice.weight);
    form.number("LinPesoLiquido", "ColPesoLiquido", kAmount, invoice.weight);

    const QString obs = h.text(QStringLiteral("OBS"));
    if (invoice.useObservation && !obs.trimmed().isEmpty()) {
        // The text is sliced by length, not at word ends. With a width of 60 the lines take
        // characters 0 to 59, 60 to 119 and so on, and whatever lies past the 300th is not
        // printed. Slices past the end of a short text are empty and leave their lines blank, as
        // does a width of 0.
        const int width = std::max(0, layout["TamObsAleatoria"]);
        for (int i = 0; i < 5; ++i)
            form.put(layout["LinObsAleatoria"] + i, "ColObsAleatoria", obs.mid(i * width, width));
    }
    printObservationLines(form, invoice.observations);

    form.text("LinDtEmissaoRod", "ColDtEmissaoRod", dateText(h, QStringLiteral("dtemissao")),
              Style::Cpi17 | Style::Bold);
    form.text("LinSelo", "ColSelo", QStringLiteral("AC  ") + h.text(QStringLiteral("SeloFiscal")),
              Style::Cpi17 | Style::Bold);
    if (invoice.printNumber)
        form.text("LinNumNotaRod", "ColNumNotaRod", h.text(QStringLiteral("numnota")), kField | Style::Bold);
    form.finish();
    return fitted;
}

// Works like the goods form with fewer places: the customer comes from its own row, only the issue
// date is taken from the header, and the items start at LinDescricao.
bool printServiceInvoice(platform::PrintJob &job, const FormLayout &layout, const ServiceInvoice &invoice)
{
    FormWriter form(job, layout);
    const PrintContext &c = invoice.customer;
    job.open();

    form.text("LinNome", "ColNome", form.cut(c.text(QStringLiteral("cliente")), "TamNome"));
    form.text("LinCNPJ", "ColCNPJ", documentOf(c, QStringLiteral("cnpj"), QStringLiteral("cpf"), 7));
    form.text("LinEndereco", "ColEndereco", form.cut(c.text(QStringLiteral("endereco")), "TamEndereco"));
    form.text("LinNumero", "ColNumero", form.cut(c.text(QStringLiteral("numero")), "TamEndereco"));
    form.text("LinBairro", "ColBairro", form.cut(c.text(QStringLiteral("bairro")), "TamBairro"));
    form.text("LinMunicipio", "ColMunicipio", c.text(QStringLiteral("cidade")));
    form.text("LinUF", "ColUF", c.text(QStringLiteral("uf")));
    form.text("LinIECliente", "ColIECliente", c.text(QStringLiteral("ie")));
    // The blanks set day, month and year apart, so this date is 2 + 8 + 2 + 8 + 4 = 24 characters
    // long and needs that much room on its line.
    form.text("LinDtEmissao", "ColDtEmissao",
              dateText(invoice.header, QStringLiteral("dtemissao"), QStringLiteral("dd        MM        yyyy")));

    const QString money = QStringLiteral("###,##0.00");
    const bool fitted =
        printItems(form, invoice.lines, layout["LinDescricao"], [&](const PrintContext &item, int line) {
            const double quantity = number(item, QStringLiteral("qtsaida"));
            const double price = number(item, QStringLiteral("prvenda"));
            QString description = item.text(QStringLiteral("descricao"));
            const QString complement = item.text(QStringLiteral("Complemento"));
            // The complement is joined before the cut, so both share TamDescricao: at 30, a
            // description of 25 characters leaves room for the blank and 4 characters of
            // complement.
            if (!complement.isEmpty())
                description += u' ' + complement;
            form.put(line, "ColDescricao", form.cut(description, "TamDescricao"));
            form.put(line, "ColUnd", item.text(QStringLiteral("und")));
            form.number(line, "ColQtde", QStringLiteral("##0"), quantity);
            form.number(line, "ColVlUnit", money, price);
            form.number(line, "ColVlTotal", money, quantity * price);
        });

    // The products' total is the one handed in by the caller; it is not added up from the lines
    // printed above.
    form.number("LinVlTotalProdutos", "ColVlTotalProdutos", kAmount, invoice.total.toDouble());
    form.text("LinVlTotalNF", "ColVlTotalNF", QStringLiteral("-- -- -- --"));
    // This text goes straight to the job instead of being gathered, so the places have to be
    // tested here, and it does not limit the room of other pieces on its line.
    if (layout["LinObsAleatoria"] > 0 && layout["ColObsAleatoria"] > 0)
        job.centred(layout["LinObsAleatoria"], layout["ColObsAleatoria"],
                    QStringLiteral("OPTANTE PELO SIMPLES NACIONAL"), kField);
    printObservationLines(form, invoice.observations);
    form.finish();
    return fitted;
}

} // namespace invoiceprint
