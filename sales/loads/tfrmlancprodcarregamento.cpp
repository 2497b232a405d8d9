/*
 * Keeps the product lines of the current load: lists them with their totals, adds a product at a
 * typed quantity and price, deletes a line or changes its figures, and prints the load sheet. The
 * load is taken from CodLoteAtual once, at construction, into m_codlote, which the reads, the
 * inserts and the print then use. Leaving the product field finds the product, sets m_codprod and
 * enables Inserir. Changes to a line already in the grid go through overLineShown, and readLines
 * afterwards brings grid and totals up to date. Closing the window sets the shared load and
 * employee codes back to "0".
 */
#include "sales/loads/tfrmlancprodcarregamento.h"

#include "app/fieldkit.h"
#include "app/charcase.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/dialogs.h"
#include "platform/numbers/format.h"
#include "platform/print/printdata.h"
#include "sales/loads/loadprints.h"
#include "sales/loads/loads.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// SubTotal is worked out by the query, so a changed quantity or price needs only a new read.
// CodItem settles the order of lines with equal descriptions, which keeps them from changing
// places between reads.
constexpr auto kLines = R"sql(
select li.CodItem, li.CodProd, li.Data, li.Hora, li.CodUsuario, li.Usuario, li.Qtde, li.CodLote,
       li.Preco, pr.descricao, li.Preco * li.Qtde SubTotal
from loteitens li
join cadprod pr on pr.codprod = li.CodProd
where li.CodLote = :codlote
order by pr.descricao, li.CodItem)sql";

constexpr auto kProduct = "select codprod, descricao, punit from cadprod where codprod = :codprod";
constexpr auto kEmployee = "select codfunc, nome, cpf from cadfunc where codfunc = :codfunc";
constexpr auto kOnLoad = "select CodItem from loteitens where CodLote = :codlote and CodProd = :codprod";
constexpr auto kDeleteLine = "delete from loteitens where CodItem = :coditem";
constexpr auto kSetQuantity = "update loteitens set Qtde = :valor where CodItem = :coditem";
constexpr auto kSetPrice = "update loteitens set Preco = :valor where CodItem = :coditem";

const QString kMoney = u"##,##0.00"_s;

// Executes one of the three write statements above on the line coditem. An empty name means the
// statement has no second parameter, as with kDeleteLine; otherwise name is the parameter that
// takes value.
void run(const char *sql, const QString &name, const QVariant &value, const QVariant &coditem)
{
    Query statement(nullptr);
    statement.setSql(QString::fromLatin1(sql));
    if (!name.isEmpty())
        statement.bind(name, value);
    statement.bind(u"coditem"_s, coditem);
    statement.ExecSQL();
}

} // namespace

TfrmLancProdCarregamento::TfrmLancProdCarregamento(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(u"Lançamento de Produto por Carrregamento"_s);
    createControls();
    layOut();
    connectHandlers();
    // Without a current load m_codlote stays 0 and no employee is read, so qryFuncionario stays
    // closed; btnInserirClick then refuses to add lines.
    if (loads::isLoad(CodLoteAtual)) {
        m_codlote = CodLoteAtual.trimmed().toLongLong();
        lblLote->setText(NomeLoteAtual);
        qryFuncionario->bind(u"codfunc"_s, CodFuncLoteAtual.toLongLong());
        qryFuncionario->Open();
        lblVendedor->setText(qryFuncionario->IsEmpty()
                                 ? QString()
                                 : qryFuncionario->FieldByName(u"nome"_s).AsString());
    }
    // Run with or without a load, so that qryItens is open and both totals are set from the start.
    readLines();
}

void TfrmLancProdCarregamento::createControls()
{
    qryItens = dataset(u"qryItens"_s, QString::fromLatin1(kLines));
    // "li" is the alias kLines gives loteitens. overLineShown names the same alias, so a change of
    // it in the SQL has to be made in both places.
    qryItens->setShownRows(QStringLiteral("loteitens"), QStringLiteral("CodItem"),
                           QStringLiteral("li"));
    qryItens->setDisplayFormat(u"Preco"_s, kMoney);
    qryItens->setDisplayFormat(u"SubTotal"_s, kMoney);
    sql::declareFigureName(u"loteitens"_s, u"Qtde"_s, u"A quantidade do item"_s);
    sql::declareFigureName(u"loteitens"_s, u"Preco"_s, u"O preço do item"_s);
    qryProduto = dataset(u"qryProduto"_s, QString::fromLatin1(kProduct));
    qryProduto->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    qryFuncionario = dataset(u"qryFuncionario"_s, QString::fromLatin1(kEmployee));
    qryFuncionario->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));

    lblLote = label("lblLote");
    lblLote->setMinimumWidth(240);
    lblVendedor = label("lblVendedor");
    lblVendedor->setMinimumWidth(200);
    btnImprimir = HeaderButton("btnImprimir", u"Imprimir"_s, 5);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);

    edtCodProd = new QLineEdit(Panel2);
    edtCodProd->setObjectName(u"edtCodProd"_s);
    setCharCase(edtCodProd, CharCase::Upper);
    lblDescricao = label("lblDescricao");
    lblDescricao->setMinimumWidth(280);
    edtQtde = new QLineEdit(u"0,0"_s, Panel2);
    edtQtde->setObjectName(u"edtQtde"_s);
    decimalField(edtQtde, loads::typedQuantityRule());
    edtValor = new QLineEdit(u"0,00"_s, Panel2);
    edtValor->setObjectName(u"edtValor"_s);
    decimalField(edtValor, platform::TypedNumber::amount());
    btnInserir = button("btnInserir", u"Inserir"_s);
    // Stays disabled until edtCodProdExit has found a product.
    btnInserir->setEnabled(false);

    grdItens = new DBGrid(Panel2);
    grdItens->setObjectName(u"grdItens"_s);
    grdItens->setDataset(qryItens, {gridColumn(u"CodProd"_s, u"Código"_s, 70),
                                    gridColumn(u"descricao"_s, u"Descrição"_s, 260),
                                    gridColumn(u"Qtde"_s, u"Qtde"_s, 70),
                                    gridColumn(u"Preco"_s, u"Preço"_s, 80, kMoney),
                                    gridColumn(u"SubTotal"_s, u"Subtotal"_s, 90, kMoney),
                                    gridColumn(u"Data"_s, u"Data"_s, 80),
                                    gridColumn(u"Hora"_s, u"Hora"_s, 70),
                                    gridColumn(u"CodUsuario"_s, u"Cód.Usuário"_s, 80),
                                    gridColumn(u"Usuario"_s, u"Usuário"_s, 120)});
    // With this policy Qt builds the pop-up menu from the grid's own actions, in the order they
    // are added below.
    grdItens->setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto item = [this](const char *name, const QString &caption) {
        auto *a = new QAction(caption, grdItens);
        a->setObjectName(QString::fromLatin1(name));
        grdItens->addAction(a);
        return a;
    };
    ExcluirItem1 = item("ExcluirItem1", u"Excluir Item"_s);
    AlterarQuantidade1 = item("AlterarQuantidade1", u"Alterar quantidade"_s);
    AlterarPreco1 = item("AlterarPreco1", u"Alterar Preço Unitário"_s);
    lblQuantidade = label("lblQuantidade", u"Quantidade: 00"_s);
    lblTotal = label("lblTotal", u"Total: 0,00"_s);
}

void TfrmLancProdCarregamento::layOut()
{
    setClientSize(980, 520);
    LayOutHeaderButtons({btnImprimir, btnSair});
    using namespace layout;
    VBox{Form{{u"Carregamento:", lblLote, u"Vendedor(a):", lblVendedor}},
         HBox{Form{{u"Cód. Produto:", edtCodProd}}, lblDescricao, Stretch{}},
         HBox{Form{{u"Qtde:", edtQtde, u"Valor:", edtValor}}, btnInserir, Stretch{}},
         grdItens,
         HBox{lblQuantidade, Stretch{}, lblTotal}}
        .attachTo(Panel2);
}

void TfrmLancProdCarregamento::connectHandlers()
{
    onClick(btnInserir, &TfrmLancProdCarregamento::btnInserirClick);
    onClick(btnImprimir, &TfrmLancProdCarregamento::btnImprimirClick);
    onClick(btnSair, &TfrmLancProdCarregamento::btnSairClick);
    auto *steps = new FieldSteps(this);
    // The three fields are completed or checked as they are left, so btnInserirClick normally
    // meets filled fields, yet it tests them again itself.
    steps->onExit(edtCodProd, [this] { guarded([this] { edtCodProdExit(); }); });
    steps->onExit(edtQtde, [this] { guarded([this] { edtQtdeExit(); }); });
    steps->onExit(edtValor, [this] { guarded([this] { edtValorExit(); }); });
    connect(ExcluirItem1, &QAction::triggered, this, [this] { guarded([this] { ExcluirItem1Click(); }); });
    connect(AlterarQuantidade1, &QAction::triggered, this,
            [this] { guarded([this] { AlterarQuantidade1Click(); }); });
    connect(AlterarPreco1, &QAction::triggered, this, [this] { guarded([this] { AlterarPreco1Click(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

// Reads the lines of the load again and recounts the totals. Given a CodItem in `at`, it puts the
// cursor back on that line, which closing the dataset would otherwise lose; callers that changed a
// line pass it, the one that deleted a line does not.
void TfrmLancProdCarregamento::readLines(const QVariant &at)
{
    qryItens->Close();
    qryItens->bind(u"codlote"_s, m_codlote);
    qryItens->Open();
    if (at.isValid())
        qryItens->Locate(u"CodItem"_s, at);
    Money total;
    const QueryRows rows(*qryItens);
    // Each subtotal becomes Money before it is added, so the sum is kept in Money and not in
    // floating point; a subtotal with no number counts as zero. Lines of 2 at 3.50 and 1 at 10.00
    // give 7.00 + 10.00 = 17.00.
    for (int row = 0; row < rows.count(); ++row)
        total += Money::fromDouble(printNumber(rows.value(row, u"SubTotal"_s)).value_or(0));
    // This is the number of lines and not the sum of Qtde: three lines show 03, however many units
    // each holds.
    lblQuantidade->setText(u"Quantidade: "_s + FormatFloat(u"00"_s, double(rows.count())));
    lblTotal->setText(u"Total: "_s + FormatFloat(kMoney, total));
}

void TfrmLancProdCarregamento::warn(const QString &text)
{
    Warn(this, text, titles::Atencao);
}

void TfrmLancProdCarregamento::edtCodProdExit()
{
    if (edtCodProd->text().trimmed().isEmpty())
        edtCodProd->setText(u"0"_s);
    // The earlier product is dropped before the new code is tried, so a failed lookup cannot leave
    // m_codprod on a product the field no longer names.
    m_codprod = 0;
    lblDescricao->clear();
    qryProduto->Close();
    // Text that is no whole number gives no code, and the query then stays closed. That is why
    // code is tested ahead of IsEmpty below.
    const std::optional<qint64> code = [&]() -> std::optional<qint64> {
        bool ok = false;
        const qint64 value = edtCodProd->text().trimmed().toLongLong(&ok);
        return ok ? std::optional(value) : std::nullopt;
    }();
    if (code) {
        qryProduto->bind(u"codprod"_s, *code);
        qryProduto->Open();
    }
    if (code && !qryProduto->IsEmpty()) {
        m_codprod = *code;
        lblDescricao->setText(qryProduto->FieldByName(u"descricao"_s).AsString());
        // Finding a product puts its punit over whatever the price field held, so a price of the
        // clerk's own has to be typed after the product. The format has no thousands separator,
        // unlike kMoney.
        edtValor->setText(FormatFloat(u"0.00"_s, qryProduto->FieldByName(u"punit"_s).AsFloat()));
        btnInserir->setEnabled(true);
        return;
    }
    btnInserir->setEnabled(false);
    // The search is handed this same method, so a code chosen there passes the same lookup and
    // sets the description, price and button as a typed one does.
    openSearch(windows::TfrmProcProd2, edtCodProd, [this] { edtCodProdExit(); });
}

// Only an emptied field becomes 1. The "0,0" the field starts with is left alone and is refused
// later by btnInserirClick.
void TfrmLancProdCarregamento::edtQtdeExit()
{
    if (edtQtde->text().trimmed().isEmpty())
        edtQtde->setText(u"1"_s);
}

void TfrmLancProdCarregamento::edtValorExit()
{
    // Active is tested first because the dataset stays closed after a product code that is no
    // number. With a product found, an emptied price goes back to its punit.
    if (edtValor->text().trimmed().isEmpty() && qryProduto->Active() && !qryProduto->IsEmpty())
        edtValor->setText(FormatFloat(u"0.00"_s, qryProduto->FieldByName(u"punit"_s).AsFloat()));
}

void TfrmLancProdCarregamento::btnInserirClick()
{
    // Lines of no load would belong to nobody's trip.
    if (m_codlote <= 0) {
        warn(loads::noLoadChosen());
        return;
    }
    // Nothing is said here: m_codprod is 0 until a product is found, and the button is disabled
    // for as long.
    if (m_codprod <= 0)
        return;
    if (edtValor->text().trimmed().isEmpty()) {
        warn(u"Não está informado o valor unitário."_s);
        return;
    }
    // Price and quantity must both be above zero. The empty field is tested apart from the zero
    // only to give the clerk a more exact message.
    const Money preco = typedMoney(edtValor);
    if (preco <= Money()) {
        warn(u"Não está informado um valor maior que zero."_s);
        return;
    }
    if (edtQtde->text().trimmed().isEmpty()) {
        warn(u"Não está informada a quantidade para este produto."_s);
        return;
    }
    const double qtde = typedFigure(edtQtde);
    if (qtde <= 0) {
        warn(u"Não está informada uma quantidade maior que zero."_s);
        return;
    }
    // Asks the database and not the grid, as another workstation may have put the product on the
    // load since the grid was read. Only when no line is found does loadProduct run, and its own
    // answer is then judged in the same way.
    Query onLoad(nullptr);
    onLoad.setSql(QString::fromLatin1(kOnLoad));
    onLoad.bind(u"codlote"_s, m_codlote).bind(u"codprod"_s, m_codprod);
    onLoad.Open();
    const loads::Loading loading =
        onLoad.IsEmpty() ? loads::loadProduct(m_codlote, m_codprod, qtde, preco) : loads::Loading::AlreadyOnLoad;
    if (loading == loads::Loading::Loaded) {
        readLines();
        return;
    }
    // The lines are read again after the warning, so the grid shows what is left of the load.
    if (loading == loads::Loading::LoadGone) {
        warn(loads::loadGone(m_codlote));
        readLines();
        return;
    }
    // Whatever is neither Loaded nor LoadGone is told as already on the load, so another Loading
    // value would need its own branch above. The cursor goes to the product's existing line, where
    // its quantity can be changed.
    warn(u"Este item já está inserido no carregamento."_s);
    readLines();
    qryItens->Locate(u"CodProd"_s, m_codprod);
}

void TfrmLancProdCarregamento::ExcluirItem1Click()
{
    if (!qryItens->Active() || qryItens->IsEmpty())
        return;
    if (!Ask(this, u"Deseja excluir este item?"_s, titles::Atencao))
        return;
    const QVariant coditem = qryItens->FieldByName(u"CodItem"_s).value();
    // On false overLineShown has already told the clerk and read the lines again, so nothing is
    // left to do.
    if (!overLineShown([&] { run(kDeleteLine, {}, {}, coditem); }))
        return;
    readLines();
}

bool TfrmLancProdCarregamento::overLineShown(const std::function<void()> &write)
{
    // The key is copied out now because readLines closes the dataset before it needs the key to
    // find the line again.
    const QVariant coditem = qryItens->FieldByName(u"CodItem"_s).value();
    // Takes the row as the grid holds it, before anything is written; runOverRowAsRead compares
    // against it.
    sql::RowAsRead shown = sql::RowAsRead::of(*qryItens, u"loteitens"_s, u"CodItem"_s, u"li"_s);
    shown.figuresTold();
    try {
        sql::runOverRowAsRead(shown, write);
    } catch (const sql::RowChanged &changed) {
        // The grid is read before the message appears, so the clerk sees the line's present state
        // behind it. Only RowChanged is handled here; other exceptions go on to the caller.
        readLines(coditem);
        warn(changed.message());
        return false;
    }
    return true;
}

void TfrmLancProdCarregamento::AlterarQuantidade1Click()
{
    if (!qryItens->Active() || qryItens->IsEmpty())
        return;
    const QVariant coditem = qryItens->FieldByName(u"CodItem"_s).value();
    const QString typed = InputBox(u"Alterar quantidade"_s, u"Digite a nova quantidade para este item"_s,
                                   {}, this).trimmed();
    if (typed.isEmpty())
        return;
    // Three outcomes: 0 leaves the line as it is without a word, a negative figure such as -2 is
    // refused with a message, and a positive one is written.
    const double qtde = loads::typedQuantity(typed);
    if (qtde == 0)
        return;
    if (qtde < 0) {
        warn(u"Não está informada uma quantidade maior que zero."_s);
        return;
    }
    if (!overLineShown([&] { run(kSetQuantity, u"valor"_s, qtde, coditem); }))
        return;
    // Passing the key keeps the cursor on the line just changed.
    readLines(coditem);
}

void TfrmLancProdCarregamento::AlterarPreco1Click()
{
    if (!qryItens->Active() || qryItens->IsEmpty())
        return;
    // Taken before the input box opens, so the key belongs to the line that was current when the
    // command was chosen.
    const QVariant coditem = qryItens->FieldByName(u"CodItem"_s).value();
    const QString typed = InputBox(u"Alterar preço unitário"_s, u"Digite o Preço deste produto"_s, {}, this)
                              .trimmed();
    if (typed.isEmpty())
        return;
    const Money preco = Money::fromDouble(platform::readTypedNumber(typed, platform::TypedNumber::amount()));
    if (preco.isZero())
        return;
    if (!overLineShown([&] { run(kSetPrice, u"valor"_s, preco.toDouble(), coditem); }))
        return;
    // The new read also brings the SubTotal and the load's total worked out from the new price.
    readLines(coditem);
}

void TfrmLancProdCarregamento::btnImprimirClick()
{
    // Read again first, so the sheet carries the lines as stored now and not as they were when the
    // grid was last filled.
    readLines();
    loads::printLoadSheet(this, QueryRows(*qryItens), {QString::number(m_codlote), lblLote->text()},
                          {qryFuncionario->Active() && !qryFuncionario->IsEmpty()
                               ? qryFuncionario->FieldByName(u"nome"_s).AsString()
                               : QString(),
                           qryFuncionario->Active() && !qryFuncionario->IsEmpty()
                               ? qryFuncionario->FieldByName(u"cpf"_s).AsString()
                               : QString()});
}

void TfrmLancProdCarregamento::btnSairClick()
{
    close();
}

// Leaving the window ends the current load for the screens opened later.
void TfrmLancProdCarregamento::FormClose()
{
    CodLoteAtual = u"0"_s;
    CodFuncLoteAtual = u"0"_s;
    TfrmModelo::FormClose();
}

TARVELO_REGISTER_WINDOW(TfrmLancProdCarregamento)
