/*
 * Shows one row of cadprod for editing and forms its prices. The row is found by reference or
 * reached by stepping through a prefix. Leaving a price field runs recalc, which reads the company
 * parameters again, turns the row into Prices, applies a priceformation step and writes back only
 * what changed. Reading a product or saving it runs with m_readingProduct set, which holds back
 * the dataset's signals, so dataChanged redraws the window once at the end. On saving, the hooks
 * set in createDatasets settle a proposed reference and log the old prices before the row is
 * written.
 */
#include "registers/products/tfrmcustos.h"
#include "app/parameters.h"
#include "app/rowrefusal.h"

#include "app/logincontext.h"
#include "app/actionlist.h"
#include "app/tfrmpincipal.h"
#include "core/numbering/documentnumbers.h"
#include "app/fieldsteps.h"
#include "platform/application.h"
#include "platform/connection.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
#include "platform/numbers/typednumber.h"
#include "platform/settings.h"
#include "platform/wayout.h"
#include "app/searchpick.h"
#include "app/windownames.h"
#include "registers/products/productlisting.h"
#include "registers/products/productrecord.h"
#include "registers/products/productrules.h"
#include "app/references.h"
#include "app/fieldkit.h"
#include "app/formlayout.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

TARVELO_REGISTER_WINDOW(TfrmCustos)

using platform::DatasetState;
using platform::Money;
using platform::Query;
using priceformation::Family;
using priceformation::Parameters;
using priceformation::Prices;

using productrecord::ask;
using productrecord::inform;
using productrecord::warn;

namespace {

// Only the product shown is read: the screen stays instant on any catalogue.
// Without a code, the first product of a reference: a find reads the row
// straight, not its key first and then the row.
constexpr auto kProduct = R"(
select *
from cadprod
where codprod = coalesce(:codprod,
                         (select min(codprod) from cadprod where Referencia = :referencia)))";
constexpr auto kSection = R"(
select *
from cadsecao
where codsecao = :codsecao)";
// Only the supplier's name shows: not the other columns of its register.
constexpr auto kSupplier = R"(
select codfornec, fornecedor
from cadfornec
where codfornec = :codfornec)";
// The product's NCM row; a code may have several rows, one per CEST.
constexpr auto kNCM = R"(
select *
from u_cadmercosul
where CodNCM = :codncm
group by CodNCM)";
constexpr auto kGeneralParameters = "select * from paramgerais order by codparamgerais limit 1";
// Each product shown looks for its photo in this folder: the one column, not
// the whole parameters row.
constexpr auto kPhotoFolder = R"(
select fotos
from cadparametos
order by codempresa
limit 1)";
// An aggregate without a group gives one row even when nothing matches, with a null in it, so the
// first reference of a prefix is read the same way as any later one.
constexpr auto kHighestReference = R"(
select max(Referencia)
from cadprod
where Referencia like :prefixo)";
constexpr auto kPieceHistory = R"(
insert into LogPrecos (BrutoCompra, Bruto, DtPreco, HrPreco, CodUsur, Usuario, CodProd)
values (:compra, :preco, current_date, current_time, :codusur, :usuario, :codprod))";
constexpr auto kAccessoryHistory = R"(
insert into LogPrecos (AcessorioCompra, Acessorio, DtPreco, HrPreco, CodUsur, Usuario, CodProd)
values (:compra, :preco, current_date, current_time, :codusur, :usuario, :codprod))";
// The highest CodLog comes first, so these are the three latest entries, newest on top.
constexpr auto kLatestHistory = R"(
select *
from logprecos
where CODPROD = :CODPROD
order by CodLog desc
limit 3)";
// Two lookups, each on its own index, rather than one OR across a join that
// reads every product.
constexpr auto kBarcodeInUse = R"(
select codprod
from cadprod
where ean13 = :barras and codprod <> :codprod
union all
select cadprod.codprod
from codbarras
join cadprod on cadprod.codprod = codbarras.codprod
where codbarras.codbarras = :barras and codbarras.codprod <> :codprod
limit 1)";

// A field already as asked is left alone (what setEnabled would do, without
// its walk): a row shown after another keeps every field as it was.
void enableIfChanged(QWidget *w, bool enable)
{
    // Both flags must agree before the call is skipped. A widget that is disabled only because its
    // parent is has WA_Disabled without WA_ForceDisabled; asked to be disabled, it still gets its
    // own setEnabled(false) and stays disabled when the parent opens again.
    if (w->testAttribute(Qt::WA_ForceDisabled) != enable && w->testAttribute(Qt::WA_Disabled) != enable)
        return;
    w->setEnabled(enable);
}
constexpr auto kCFOPEntries = R"(
select *
from cadcfop
where ativo = 'S' and tipo = 'E'
order by Descricao)";
constexpr auto kCFOPSales = R"(
select *
from cadcfop
where ativo = 'S' and tipo = 'S'
order by Descricao)";
// The range takes 5000 to 5999. Unlike the two lists above, this one asks for neither ativo nor
// tipo, and it is ordered by code, not by description.
constexpr auto kCFOPPointOfSale = R"(
select *
from cadcfop
where cfop >= 5000 and cfop < 6000
order by cfop)";
constexpr auto kGenres = "select * from cadgeneroitem order by genero";
constexpr auto kRights = "select * from cadusuario where codusur = :codusur";

// The literals of this file hold accented letters, as in "ACESSÓRIOS", so they have to be read as
// UTF-8. Latin-1 would give other letters, and the group titles would no longer match the keys in
// m_groups.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// A column the query doesn't have and a column that is null give the same answer, no value.
// Callers that treat null and zero differently, such as the margins and the kit figures, use this
// one.
std::optional<Money> optionalMoney(const Query &q, const QString &name)
{
    const platform::Field *f = q.FindField(name);
    if (!f || f->IsNull())
        return std::nullopt;
    return f->AsMoney();
}

// For figures that are simply added or multiplied, where a missing value counts as zero.
Money money(const Query &q, const QString &name)
{
    return optionalMoney(q, name).value_or(Money());
}

// Upper-cased and trimmed first, so "s " counts as yes; null, blank and a missing column count as
// no.
bool flag(const Query &q, const QString &name)
{
    const platform::Field *f = q.FindField(name);
    return f && f->AsString().trimmed().toUpper() == u"S";
}

// No value clears the column to null instead of storing 0, which keeps "never set" apart from
// "zero" the next time the row is read. The query must be in editing or inserting.
void setMoney(Query &q, const QString &name, std::optional<Money> value)
{
    if (value)
        q.FieldByName(name).setValue(*value);
    else
        q.FieldByName(name).Clear();
}


} // namespace

// The order is fixed by what each step uses: the controls exist before they are laid out and
// connected, and the groups exist before applyRights hides some of them. No product is open at the
// end, so the first dataChanged shows the closed state.
TfrmCustos::TfrmCustos(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmCustos"));
    setWindowTitle(QStringLiteral("CALCULO DE CUSTOS"));
    // The file dialog is held in a variable, so the photo step can be given another way to choose
    // a file.
    choosePhotoFile = productrecord::choosePicture;
    createControls();
    layOut();
    connectHandlers();
    FormatMoneyFields();
    pages->setCurrentWidget(m_configPage);
    loadParameters();
    applyRights();
    // The lists behind the genre and CFOP boxes are opened once here and stay open for each
    // product shown later.
    for (Query *list : {qryGernero, qryCFOPVendaPDV, qryCFOPDentro, qryCFOPFora})
        list->Open();
    listProducts();
    dataChanged();
    rgCorrenteButtons->button(1)->setChecked(true); // "Miudeza" until a product is shown
}

void TfrmCustos::applyRights()
{
    Query rights(nullptr, tblCadProd->connection());
    rights.setSql(text(kRights));
    rights.bind(QStringLiteral("codusur"), CurrentUserCode.toInt());
    rights.Open();
    // Rights only take away: a user without a row, a column that doesn't exist and any value other
    // than N leave the window whole.
    if (rights.IsEmpty())
        return;
    auto refused = [&](const char *column) {
        const platform::Field *f = rights.FindField(QString::fromLatin1(column));
        return f && f->AsString().trimmed() == u"N";
    };
    // Each title must be letter for letter the one its group is given in priceGroup, because
    // m_groups is keyed by the title of the box. A title changed in one place only would find no
    // box here, and the hide would go through a null pointer.
    const std::pair<const char *, const char *> groups[] = {
        {"AlteraBruto", "PROD. BRUTO"},       {"AlteraAcessorio", "ACESSÓRIOS"},
        {"AlteraBanho", "BANHO"},             {"AlteraSevico", "SERVIÇO"},
        {"AlteraFolheado", "PROD. FOLHEADO"}, {"AlteraKIT", "PROD. KIT"}};
    for (const auto &[column, group] : groups)
        if (refused(column))
            m_groups.value(text(group))->hide();
    if (refused("DetalhesProduto")) {
        // The widgets inside are hidden one by one, so the DETALHES page keeps its tab and shows
        // empty, while the product panel itself goes as well.
        for (QWidget *part : {m_productPanel, m_detailsPage})
            for (QWidget *w : part->findChildren<QWidget *>())
                w->hide();
        m_productPanel->hide();
    }
}

// Without a column the edit is only a place for text. With a mask, the column gets its display and
// its typing limit together: 0.00 shows and accepts two decimals. The mask belongs to the column,
// so the last one set holds for all the edits of that column.
QLineEdit *TfrmCustos::priceEdit(const char *name, const char *field, const char *format)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    if (field) {
        new platform::EditBinder(edit, tblCadProd, QString::fromLatin1(field));
        if (format) {
            tblCadProd->setDisplayFormat(QString::fromLatin1(field), QString::fromLatin1(format));
            // Prices, costs and the indices that make them are never negative,
            // and are typed with no more decimals than their field shows.
            tblCadProd->setTypedNumber(QString::fromLatin1(field),
                                       platform::TypedNumber::amount(platform::decimalsOfMask(
                                           QString::fromLatin1(format))));
        }
    }
    // This list is what lockPriceFields and enablePriceFields walk. The company's margins are made
    // by marginEdit and stay out of it, so those two never touch them.
    m_priceFields << edit;
    return edit;
}

// Keeps a list of fixed codes and a column in step in both directions: the first connection moves
// the box when the row changes, the second stores a choice the user makes.
QComboBox *TfrmCustos::codeCombo(const char *name, const char *field,
                                 const QList<std::pair<QString, QString>> &items)
{
    auto *combo = new QComboBox(this);
    combo->setObjectName(QString::fromLatin1(name));
    for (const auto &[caption, value] : items)
        combo->addItem(caption, value);
    const QString column = QString::fromLatin1(field);
    connect(tblCadProd, &Query::dataChanged, combo,
            [this, combo, column](const platform::Field *changed) {
                // A change of another single field leaves the box as it is.
                if (changed && changed->fieldName().compare(column, Qt::CaseInsensitive) != 0)
                    return;
                const platform::Field *f =
                    tblCadProd->Active() ? tblCadProd->FindField(column) : nullptr;
                // With the dataset closed the box shows nothing, so the code of the last product
                // doesn't linger on an empty window.
                if (!f) {
                    combo->setCurrentIndex(-1);
                    return;
                }
                // A whole row read or saved mostly leaves the box on its item.
                const QString code = f->AsString().trimmed();
                // A stored code the list doesn't hold gives index -1 and a blank box. The column
                // keeps its code, since moving the box from here writes nothing.
                if (combo->currentIndex() < 0 || combo->currentData().toString() != code)
                    combo->setCurrentIndex(combo->findData(code));
            });
    // activated comes only from the user's choice. The setCurrentIndex above doesn't raise it, so
    // showing a row can't write back into it.
    connect(combo, &QComboBox::activated, this, [this, combo, column] {
        platform::guarded([&] {
            if (!editing())
                return;
            tblCadProd->FieldByName(column).setValue(combo->currentData().toString());
        });
    });
    // The fields in this list follow the editing state: dataChanged opens them in editing and
    // inserting and closes them otherwise.
    m_dataFields << combo;
    return combo;
}

// Works from the loss of focus itself, so the step runs even when nothing was typed, which suits
// the read-only margins. A field holds one step: registering a second one replaces the first.
void TfrmCustos::onFocusLeave(QLineEdit *edit, std::function<void()> step)
{
    m_focusLeave.insert(edit, std::move(step));
    edit->installEventFilter(this);
}

bool TfrmCustos::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // Another window taking the focus (a message box, another program) is
        // not the user leaving the field.
        // Nor is its way out ("Cancelar"), which gives the typing up.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A field that was never registered gives an empty function here. edtReferencia is such a
        // field: it is watched only for its double-click.
        const auto step = m_focusLeave.value(watched);
        if (step && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && !platform::leftForWayOut(event))
            runFieldStep(qobject_cast<QWidget *>(watched), [this, step] {
                if (editing())
                    step();
            });
    } else if (watched == edtReferencia && event->type() == QEvent::MouseButtonDblClick) {
        edtReferencia->setReadOnly(false);
    }
    // The filter only observes; the event goes on to the field in each case, so its own handling
    // of focus and clicks is unchanged.
    return TfrmModelo::eventFilter(watched, event);
}

// For figures that are typed. editingFinished also comes with Enter, so the prices are formed
// without leaving the field.
void TfrmCustos::onLeave(QLineEdit *edit, std::function<void()> step)
{
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, step] {
        // A figure its field refused is mended first: nothing is worked out from it.
        if (editing() && !platform::isWayOut(QApplication::focusWidget()) && !platform::holdsRefusedText(edit))
            runFieldStep(edit, step);
    });
}

void TfrmCustos::createControls()
{
    // The datasets come first because the controls made after them bind to them as they are
    // created.
    createDatasets();
    createHeader();
    m_productPanel = createProductPanel();
    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    // addTab makes the tab widget the owner of each page, which is why the pages are created
    // without a parent.
    pages->addTab(createDetailsPage(), QStringLiteral("DETALHES"));
    pages->addTab(createConfigPage(), QStringLiteral("CONFIGURAÇÃO DO PRODUTO"));
    pages->addTab(createListPage(), QStringLiteral("LISTAGEM"));
}

void TfrmCustos::createDatasets()
{
    tblCadProd = dataset("tblCadProd", text(kProduct));
    tblCadProd->setUpdateTable(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    // Both run inside Post, before the row is written. The reference is settled first, since the
    // history picks its table columns from the reference the product is about to be saved with.
    // writePriceHistory returns true on each of its paths, so the history never stops a save.
    tblCadProd->BeforePost = [this](Query &q) {
        keepProposedReferenceFree(q);
        return writePriceHistory(q);
    };
    // Once saved, the price fields close again; enablePriceFields opens those of the product's
    // family at the next edit.
    tblCadProd->AfterPost = [this](Query &) { lockPriceFields(); };
    qryAcha = dataset("qryAcha", productrecord::prefixListSql());
    qryAcha->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    qrySecao = dataset("qrySecao", text(kSection));
    qrySecao->setShownRows(QStringLiteral("cadsecao"), QStringLiteral("codsecao"));
    qryFornec = dataset("qryFornec", text(kSupplier));
    qryFornec->setShownRows(QStringLiteral("cadfornec"), QStringLiteral("codfornec"));
    qryNCM = dataset("qryNCM", text(kNCM));
    qryNCM->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryParametros = ParametersRow(this);
    qryCadparametros = dataset("qryCadparametros", text(kPhotoFolder));
    qryCadparametros->setShownRows(QStringLiteral("cadparametos"), QStringLiteral("codempresa"));
    qryParamGerais = dataset("qryParamGerais", text(kGeneralParameters));
    qryParamGerais->setShownRows(QStringLiteral("paramgerais"), QStringLiteral("codparamgerais"));
    qryReferencia = dataset("qryReferencia", text(kHighestReference));
    qryReferencia->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    // Left without a statement: a product is deleted only through
    // productrecord, over the row as this window shows it.
    qryUpdate = dataset("qryUpdate", QString());
    qryUpdate->setShowsNoRows(QStringLiteral("comandos que a janela executa"));
    qryAlteracoes = dataset("qryAlteracoes", text(kLatestHistory));
    qryAlteracoes->setShownRows(QStringLiteral("logprecos"), QStringLiteral("CodLog"));
    qryCFOPDentro = dataset("qryCFOPDentro", text(kCFOPEntries));
    qryCFOPDentro->setShownRows(QStringLiteral("cadcfop"), QStringLiteral("codcfop"));
    qryCFOPFora = dataset("qryCFOPFora", text(kCFOPSales));
    qryCFOPFora->setShownRows(QStringLiteral("cadcfop"), QStringLiteral("codcfop"));
    qryCFOPVendaPDV = dataset("qryCFOPVendaPDV", text(kCFOPPointOfSale));
    qryCFOPVendaPDV->setShownRows(QStringLiteral("cadcfop"), QStringLiteral("codcfop"));
    qryGernero = dataset("qryGernero", text(kGenres));
    qryGernero->setShownRows(QStringLiteral("cadgeneroitem"), QStringLiteral("codgenero"));
}

// A bound field that also joins m_dataFields, so dataChanged opens and closes it with the editing
// state. productCheck, productLookup, codeCombo and radioGroup do the same for their controls.
QLineEdit *TfrmCustos::productEdit(const char *name, const char *field, int maxLength)
{
    QLineEdit *e = boundEdit(name, tblCadProd, QString::fromLatin1(field), maxLength);
    m_dataFields << e;
    return e;
}

QCheckBox *TfrmCustos::productCheck(const char *name, const QString &caption, const char *field)
{
    QCheckBox *box = boundCheck(name, caption, tblCadProd, QString::fromLatin1(field));
    m_dataFields << box;
    return box;
}

// "SITUAÇÃO DO CADASTRO:", the blinking offer and the command buttons.
void TfrmCustos::createHeader()
{
    lblSituacao = label("lblSituacao");
    lblPromocao = label("lblPromocao", QStringLiteral("ITEM EM OFERTA"));
    lblPromocao->hide();
    btnNovo = button("btnNovo", QStringLiteral("Novo"), 0);
    btnAlterar = button("btnAlterar", QStringLiteral("Editar"), 1);
    btnSalvar = button("btnSalvar", QStringLiteral("Salvar"), 2);
    btnCancelar = button("btnCancelar", QStringLiteral("Cancelar"), 3);
    btnExcluir = button("btnExcluir", QStringLiteral("Excluir"), 4);
    btnSair = button("btnSair", QStringLiteral("Sair [ESC]"), 6);
    btnSair->setToolTip(QStringLiteral("SAIR [ESC]"));
    btnCadSecao = button("btnCadSecao", QStringLiteral("Seções"));
    // The window can also run without the main window. The section button then has no action to
    // call and is closed; otherwise it takes its behaviour, and its caption when there is one,
    // from the main window's action.
    if (frmPincipal) {
        frmPincipal->Action1->bind(btnCadSecao, QStringLiteral("CadSecao"));
        if (const QAction *a = frmPincipal->Action1->find(QStringLiteral("CadSecao")))
            if (!a->text().isEmpty())
                btnCadSecao->setText(a->text());
    } else {
        btnCadSecao->setEnabled(false);
    }
    // Each tick turns the offer label on or off, so it shows for half a second and is gone for the
    // next half. connectFieldsAndRow starts it.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);

    using namespace layout;
    HBox{u"SITUAÇÃO DO CADASTRO:", lblSituacao, lblPromocao, Stretch{}, btnNovo, btnAlterar,
         btnSalvar, btnCancelar, btnExcluir, btnCadSecao, btnSair}
        .attachTo(Panel1);
}

// Panel4, above the pages: the product's code, section, description, weight,
// unit, reference and supplier, the navigation and the product's kind.
QWidget *TfrmCustos::createProductPanel()
{
    auto *panel = new QWidget(Panel2);
    panel->setObjectName(QStringLiteral("Panel4"));
    const auto steps = productrecord::makeStepButtons(
        [this](const char *name, const QString &caption) { return button(name, caption); });
    btnPrimeiro = steps.first;
    btnAnterior = steps.previous;
    btnProximo = steps.next;
    btnUltimo = steps.last;
    // Small buttons as wide as their few letters.
    auto step = [this](const char *name, const char *caption, const char *hint) {
        QPushButton *b = button(name, QString::fromLatin1(caption));
        b->setToolTip(QString::fromUtf8(hint));
        // The width follows the text in the font in use: a caption 12 pixels wide gives a button
        // of at most 32.
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 20);
        return b;
    };

    codprod = new QLineEdit(this);
    codprod->setObjectName(QStringLiteral("codprod"));
    // The key is shown and never typed. The field isn't in m_dataFields, so no editing state opens
    // it.
    codprod->setReadOnly(true);
    new platform::EditBinder(codprod, tblCadProd, QStringLiteral("codprod"));
    edtSecao = productEdit("edtSecao", "codsecao");
    btnProcuraDepartamentoProduto =
        step("btnProcuraDepartamentoProduto", "...", "Procurar pelo departamento do produto");
    // The search button opens and closes with the section field beside it.
    m_dataFields << btnProcuraDepartamentoProduto;
    secao = boundLabel("secao", qrySecao, QStringLiteral("secao"));
    edtDescricao = productEdit("edtDescricao", "descricao", 100);
    edtPeso = productEdit("edtPeso", "peso");
    tblCadProd->setDisplayFormat(QStringLiteral("peso"), QStringLiteral("0.000"));
    cbUNVenda = new QComboBox(this);
    cbUNVenda->setObjectName(QStringLiteral("cbUNVenda"));
    cbUNVenda->setEditable(true);
    cbUNVenda->addItems({QStringLiteral("UND"), QStringLiteral("G"), QStringLiteral("KG"),
                         QStringLiteral("GRS"), QStringLiteral("MT"), QStringLiteral("LT"),
                         QStringLiteral("DZ"), QStringLiteral("CT"), QStringLiteral("PAR"),
                         QStringLiteral("PCT"), QStringLiteral("MIL"), QStringLiteral("RL"),
                         QStringLiteral("CX")});
    // The binder sits on the text inside the box, so the list only suggests units and any text is
    // stored. The UN a new product starts with isn't in the list and still shows.
    new platform::EditBinder(cbUNVenda->lineEdit(), tblCadProd, QStringLiteral("und"));
    m_dataFields << cbUNVenda;
    edtReferencia = productEdit("edtReferencia", "Referencia", 20);
    lblReferencia = label("lblReferencia", QStringLiteral("Referência:"));
    btnReferencia = step("btnReferencia", "...", "Gera nova referência");
    // Shown only while inserting; their room is kept meanwhile, so nothing
    // else moves when they appear.
    for (QWidget *w : {static_cast<QWidget *>(edtReferencia), static_cast<QWidget *>(lblReferencia),
                       static_cast<QWidget *>(btnReferencia)}) {
        QSizePolicy keep = w->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        w->setSizePolicy(keep);
    }
    edtCodFornec = productEdit("edtCodFornec", "codfornec");
    btnProcFornec = step("btnProcFornec", "...", "Procurar fornecedor");
    fornecedor = boundLabel("fornecedor", qryFornec, QStringLiteral("fornecedor"));
    lblImpressao = label("lblImpressao");
    // Room for the 46 letters of the description that go on the labels.
    lblImpressao->setMinimumWidth(lblImpressao->fontMetrics().horizontalAdvance(QString(46, u'A')));
    // Captions and stored letters are matched by position: "Corrente" with C, "Miudeza" with M.
    // The constructor checks button 1 by that same position.
    rgCorrente = radioGroup("rgCorrente", QStringLiteral("Tipo:"), "cormiudeza",
                            {QStringLiteral("Corrente"), QStringLiteral("Miudeza")},
                            {QStringLiteral("C"), QStringLiteral("M")}, &rgCorrenteButtons, 2);
    rgCorrente->setToolTip(
        QStringLiteral("Campo específico para identificar se é corrente ou miudeza"));
    cbDollar = productCheck("cbDollar", QStringLiteral("PREÇO EM DOLLAR"), "PrecoDolar");
    cbVendaOuro = productCheck("cbVendaOuro", QStringLiteral("VENDA EM OURO"), "vendaemouro");
    cbProducPropria =
        productCheck("cbProducPropria", QStringLiteral("PRODUÇÃO PROPRIA"), "ProducPropria");
    cbForaDeLinha = productCheck("cbForaDeLinha", QStringLiteral("FORA DE LINHA"), "foradelinha");
    cbTabPreco = productCheck("cbTabPreco", QStringLiteral("TABELA DE PRECO"), "TabPreco");
    // A stored 'S' shows as "Matéria-Prima": "Serviço" is stored as 'S' too.
    rgMateria = radioGroup("rgMateria", QStringLiteral("Tipo de Produto:"), "materiaprima",
                           {QStringLiteral("Matéria-Prima"), QStringLiteral("Produto Inacabado"),
                            QStringLiteral("Produto Final"), QStringLiteral("Serviço")},
                           {QStringLiteral("S"), QStringLiteral("I"), QStringLiteral("N"),
                            QStringLiteral("S")},
                           &rgMateriaButtons, 2);

    // Codes take the room of their digits; names and descriptions the rest.
    const std::pair<QWidget *, int> narrow[] = {{codprod, 80},  {edtSecao, 60},  {edtPeso, 80},
                                                {cbUNVenda, 80}, {edtReferencia, 90},
                                                {edtCodFornec, 60}};
    for (const auto &[w, width] : narrow)
        w->setMaximumWidth(width);

    using namespace layout;
    VBox{Form{{u"Código:", codprod, u"Seção:",
               HBox{edtSecao, btnProcuraDepartamentoProduto, Stretch{}}, u"Grupo:", secao},
              {u"Descrição do Produto:", HBox{edtDescricao, u"Peso:", edtPeso, u"IMPRESSÃO:",
                                              lblImpressao}},
              {u"Und. de Venda:", cbUNVenda, Caption{lblReferencia},
               HBox{edtReferencia, btnReferencia, Stretch{}}, u"Fornecedor:",
               HBox{edtCodFornec, btnProcFornec, fornecedor, Stretch{}}}},
         HBox{btnPrimeiro, btnAnterior, btnProximo, btnUltimo, rgCorrente,
              Form{{cbDollar, cbVendaOuro, cbProducPropria}, {cbForaDeLinha, cbTabPreco}},
              rgMateria, Stretch{}}}
        .attachTo(panel);
    return panel;
}

// "DETALHES" (Panel3): the tax codes, the barcode, the genre and the notes.
QWidget *TfrmCustos::createDetailsPage()
{
    m_detailsPage = new QWidget;
    m_detailsPage->setObjectName(QStringLiteral("Panel3"));
    lblDtCadastro = boundLabel("lblDtCadastro", tblCadProd, QStringLiteral("dtcadastro"));
    edtEan13 = productEdit("edtEan13", "ean13", 20);
    btnGerar = button("btnGerar", QStringLiteral("Gerar EAN"));
    edtMercosul = productEdit("edtMercosul", "NomenclaturaMercosul", 15);
    // Has to come before the layout and before the loop that sizes the lists, as both use the
    // boxes it creates.
    createTaxCodes();
    // The list and edtCodGenero below share the column codgenero: a code typed moves the list, and
    // a choice in the list shows its code in the field.
    cbGenero = productLookup("cbGenero", "codgenero", qryGernero, "codgenero", "genero");
    edtCodGenero = productEdit("edtCodGenero", "codgenero", 2);
    edtLocalizacao = productEdit("edtLocalizacao", "localizacao", 200);
    edtObs1 = productEdit("edtObs1", "obs1", 160);
    edtObs2 = productEdit("edtObs2", "obs2", 160);
    edtObs3 = productEdit("edtObs3", "obs3", 160);
    edtObs4 = productEdit("edtObs4", "obs4", 160);
    Image5 = picture("Image5");
    lblRefDetalhes = boundLabel("lblRefDetalhes", tblCadProd, QStringLiteral("Referencia"));
    // The manufacturer's code has a second field, edtDun, on the configuration page over the same
    // column.
    DBEdit2 = productEdit("DBEdit2", "codfabricante", 25);
    rgImportado = radioGroup("rgImportado", QStringLiteral("Importado:"), "importado",
                             {QStringLiteral("Imp. Adquirida no Brasil"),
                              QStringLiteral("Imp. Direta"), QStringLiteral("Nacional")},
                             {QStringLiteral("A"), QStringLiteral("I"), QStringLiteral("N")},
                             &rgImportadoButtons, 3);

    const std::pair<QWidget *, int> narrow[] = {
        {edtEan13, 160}, {edtMercosul, 100}, {DBEdit2, 200}, {edtCodGenero, 40}};
    for (const auto &[w, width] : narrow)
        w->setMaximumWidth(width);
    // The genre's and the CFOPs' descriptions are long ("VENDA DE MERCADORIA
    // ADQUIRIDA OU RECEBIDA DE TERCEIROS EM OPERAÇÃO COM ..."): each list has a
    // row of its own, as wide as its widest description.
    for (QComboBox *list : {cbGenero, cbCFOPEntrada, cbCFOPVendaPDV, cbCFOPVenda})
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    using namespace layout;
    VBox{Scroll{VBox{
        HBox{Form{{u"DATA DE CADASTRO", lblDtCadastro},
                  {u"Código de Barras:", HBox{edtEan13, btnGerar}},
                  {u"Nomencl. Mercosul:", edtMercosul},
                  {u"Referência:", lblRefDetalhes},
                  {u"Código do Fabricante", DBEdit2},
                  {u"Código do Gênero  :", edtCodGenero}},
             Form{{u"Observação:", edtLocalizacao},
                  {QString(), edtObs1},
                  {QString(), edtObs2},
                  {QString(), edtObs3},
                  {QString(), edtObs4}},
             VBox{Image5, Stretch{}}},
        Form{{u"Gênero do Produto:", cbGenero},
             {u"CST - ICMS", cbCst},
             {u"TRIBUTAÇÃO CUPOM:", cbTributECF},
             {u"FRACIONAMENTO", cbFracionamento},
             {u"CST - IPI", cbCstIpi},
             {u"CST - PIS", cbCstPis},
             {u"CST - COFINS", cbCstCofins},
             {u"CFOP ENTRADA DENTRO DO ESTADO", edtCFOPEntrada},
             {cbCFOPEntrada},
             {u"CFOP VENDA NO PDV", edtCFOPVendaPDV},
             {cbCFOPVendaPDV},
             {u"CFOP VENDA DENTRO DO ESTADO", edtCFOPVenda},
             {cbCFOPVenda}},
        HBox{rgImportado, Stretch{}},
        Stretch{}}}}
        .attachTo(m_detailsPage);
    return m_detailsPage;
}

// The tax-code choices of the details page, each stored as its code.
void TfrmCustos::createTaxCodes()
{
    cbCst = codeCombo(
        "cbCst", "cst",
        {{QStringLiteral("(00) TRIBUTADA INTEGRALMENTE"), QStringLiteral("00")},
         {QStringLiteral("(10) TRIBUTADA COM SUBSTITUIÇÃO TRIBUTÁRIA"), QStringLiteral("10")},
         {QStringLiteral("(20) TRIBUTADA COM REDUÇÃO DA BASE DE CÁLCULO"), QStringLiteral("20")},
         {QStringLiteral("(30) ISENTA OU NÃO TRIBUTADA E COM COBRANÇA DE ICMS SUBT. TRIBUTÁRIA"),
          QStringLiteral("30")},
         {QStringLiteral("(40) ISENTA"), QStringLiteral("40")},
         {QStringLiteral("(41) NÃO TRIBUTADA"), QStringLiteral("41")},
         {QStringLiteral("(50) SUSPENSÃO"), QStringLiteral("50")},
         {QStringLiteral("(51) DIFERIMENTO"), QStringLiteral("51")},
         {QStringLiteral("(60) ICMS COBRADO ANTERIORMENTE POR SUBT. TRIBUTÁRIA"),
          QStringLiteral("60")},
         {QStringLiteral("(70) COM REDUÇÃO DA BASE DE CÁLCULO E COBRANÇA DE ICMS SUBST. "
                         "TRIBUTÁRIA"),
          QStringLiteral("70")},
         {QStringLiteral("(99) OUTROS"), QStringLiteral("90")}});
    cbTributECF = codeCombo("cbTributECF", "TributECF",
                            {{QStringLiteral("SUBST. TRIBUTÁRIA"), QStringLiteral("F1")},
                             {QStringLiteral("ISENTO"), QStringLiteral("I00")},
                             {QStringLiteral("N00"), QStringLiteral("N00")},
                             {QStringLiteral("R17"), QStringLiteral("R17")},
                             {QStringLiteral("TRIBUTADA 07%"), QStringLiteral("T07")},
                             {QStringLiteral("TRIBUTADA 12%"), QStringLiteral("T12")},
                             {QStringLiteral("TRIBUTADA 17%"), QStringLiteral("T17")},
                             {QStringLiteral("TRIBUTADA 18%"), QStringLiteral("T18")},
                             {QStringLiteral("TRIBUTADA 19%"), QStringLiteral("T19")},
                             {QStringLiteral("TRIBUTADA 25%"), QStringLiteral("T25")},
                             {QStringLiteral("TRIBUTADA 27%"), QStringLiteral("T27")},
                             {QStringLiteral("TR"), QStringLiteral("TR")},
                             {QStringLiteral("SERVIÇO TRIBUTADO"), QStringLiteral("S")},
                             {QStringLiteral("SERVIÇO ISENTO"), QStringLiteral("Q")}});
    cbFracionamento =
        codeCombo("cbFracionamento", "TipoFracionamento",
                  {{QStringLiteral("NÃO FRACIONAR"), QStringLiteral("INTEIRO")},
                   {QStringLiteral("FRACIONAR"), QStringLiteral("FRACIONAR")},
                   {QStringLiteral("FRACIONAR DE MEIA UNIDADE"), QStringLiteral("MEIA")}});
    // The stored code is cut from the caption: mid(1, 2) of "(50) SAÍDAS TRIBUTADAS" skips the
    // bracket and takes 50. A caption added here must begin with a two-digit code in brackets.
    QList<std::pair<QString, QString>> ipi;
    for (const char *c : {"(50) SAÍDAS TRIBUTADAS", "(51) SAÍDAS TRIBUTADAS COM ALÍQUOTA ZERO",
                          "(52) SAÍDAS ISENTAS", "(53) SAÍDAS NÃO-TRIBUTADAS",
                          "(54) SAÍDAS IMUNES", "(55) SAÍDAS COM SUSPENSÃO",
                          "(99) OUTRAS SAÍDAS"})
        ipi.append({text(c), text(c).mid(1, 2)});
    cbCstIpi = codeCombo("cbCstIpi", "CSTIPISai", ipi);
    // One list serves both PIS and COFINS, cut the same way. Each of its ten codes also stands in
    // one of the two lists of ApplyPisCofinsRates, so a code added here needs a place there too,
    // or choosing it leaves the rates as they were.
    QList<std::pair<QString, QString>> pis;
    for (const char *c :
         {"(01) OPERAÇÃO TRIBUTÁVEL - BASE DE CÁLCULO = VALOR DA OPERAÇÃO ALÍQUOTA NORMAL "
          "(CUMULATIVO/NÃO CUMULATIVO)",
          "(02) OPERAÇÃO TRIBUTÁVEL - BASE DE CALCULO = VALOR DA OPERAÇÃO (ALÍQUOTA DIFERENCIADA)",
          "(03) OPERAÇÃO TRIBUTÁVEL - BASE DE CALCULO = QUANTIDADE VENDIDA X ALÍQUOTA POR UNIDADE "
          "DE PRODUTO",
          "(04) OPERAÇÃO TRIBUTÁVEL - TRIBUTAÇÃO MONOFÁSICA - (ALÍQUOTA ZERO)",
          "(05) OPERAÇÃO TRIBUTÁVEL - (SUBSTITUIÇÃO TRIBUTÁRIA)",
          "(06) OPERAÇÃO TRIBUTÁVEL - ALÍQUOTA ZERO", "(07) OPERAÇÃO ISENTA DA CONTRIBUIÇÃO",
          "(08) OPERAÇÃO SEM INCIDÊNCIA DA CONTRIBUIÇÃO",
          "(09) OPERAÇÃO COM SUSPENSÃO DA CONTRIBUIÇÃO", "(49) OUTRAS OPERAÇÕES DE SAÍDA"})
        pis.append({text(c), text(c).mid(1, 2)});
    cbCstPis = codeCombo("cbCstPis", "CSTPisSai", pis);
    cbCstCofins = codeCombo("cbCstCofins", "CSTCofinsSai", pis);
    // Each CFOP has a field for the code and, below, a list that shows the description over the
    // same column, so either way of entering it updates the other.
    edtCFOPEntrada = productEdit("edtCFOPEntrada", "CFOPEntrada");
    edtCFOPVendaPDV = productEdit("edtCFOPVendaPDV", "CFOPVendaPDV", 5);
    edtCFOPVenda = productEdit("edtCFOPVenda", "CFOPVenda", 5);
    for (QLineEdit *code : {edtCFOPEntrada, edtCFOPVendaPDV, edtCFOPVenda})
        code->setMaximumWidth(70);
    // Each list reads its own query: entries, point-of-sale codes and sales. The row stores the
    // cfop, not the key of cadcfop.
    cbCFOPEntrada = productLookup("cbCFOPEntrada", "CFOPEntrada", qryCFOPDentro, "cfop", "Descricao");
    cbCFOPVendaPDV =
        productLookup("cbCFOPVendaPDV", "CFOPVendaPDV", qryCFOPVendaPDV, "cfop", "Descricao");
    cbCFOPVenda = productLookup("cbCFOPVenda", "CFOPVenda", qryCFOPFora, "cfop", "Descricao");
}

QComboBox *TfrmCustos::productLookup(const char *name, const char *field, Query *list,
                                     const char *key, const char *caption)
{
    QComboBox *combo = boundLookup(name, tblCadProd, QString::fromLatin1(field), list,
                                   QString::fromLatin1(key), QString::fromLatin1(caption));
    m_dataFields << combo;
    return combo;
}

QLabel *TfrmCustos::picture(const char *name)
{
    QLabel *image = label(name);
    image->setFixedSize(160, 120);
    // The photo is stretched to the fixed 160 by 120, whatever its own proportions are.
    image->setScaledContents(true);
    return image;
}

// "CONFIGURAÇÃO DO PRODUTO" (the page shown at opening): finding a product by
// its reference, its photo, and the price formation in its groups.
QWidget *TfrmCustos::createConfigPage()
{
    m_configPage = new QWidget;
    edtRefConf = new QLineEdit(this);
    edtRefConf->setObjectName(QStringLiteral("edtRefConf"));
    edtRefConf->setMaxLength(6);
    BitBtn1 = button("BitBtn1", QStringLiteral("PROCURAR"), 7);
    btnFoto = button("btnFoto", QStringLiteral("Foto"));
    Image4 = picture("Image4");
    lblSecaoConf = boundLabel("lblSecaoConf", qrySecao, QStringLiteral("secao"));
    lblReferenciaConf = boundLabel("lblReferenciaConf", tblCadProd, QStringLiteral("Referencia"));
    lblDescricaoConf = boundLabel("lblDescricaoConf", tblCadProd, QStringLiteral("descricao"));
    qryParametros->setDisplayFormat(QStringLiteral("vldolar"), QStringLiteral("##,##0.00"));
    lblVlDollar = boundLabel("lblVlDollar", qryParametros, QStringLiteral("vldolar"));
    qryParametros->setDisplayFormat(QStringLiteral("vlourocompra"), QStringLiteral("##,##0.00"));
    lblVlOuro = boundLabel("lblVlOuro", qryParametros, QStringLiteral("vlourocompra"));
    lblArquivoFoto = boundLabel("lblArquivoFoto", tblCadProd, QStringLiteral("foto"));
    lblArmazenamentoFoto =
        boundLabel("lblArmazenamentoFoto", qryParametros, QStringLiteral("fotos"));
    // Stays open while a product is only shown, as its twin on the details page does; dataChanged
    // lists both among the fields kept open.
    edtDun = productEdit("edtDun", "codfabricante", 25);

    using namespace layout;
    VBox{Scroll{VBox{
        HBox{VBox{HBox{u"DIGITE A REFERÊNCIA:", edtRefConf, BitBtn1, btnFoto, Stretch{},
                       u"Valor do Dollar:", lblVlDollar, u"Valor do Ouro:", lblVlOuro},
                  Form{{u"SEÇÃO:", lblSecaoConf, u"REFERÊNCIA:", lblReferenciaConf},
                       {u"DESCRIÇÃO:", lblDescricaoConf, u"Código do Fabricante", edtDun},
                       {u"Arquivo da Foto:", lblArquivoFoto, u"Armazenamento da Foto:",
                        lblArmazenamentoFoto}},
                  Stretch{}},
             platingGroup(), Image4},
        HBox{platedGroup(), accessoryGroup(), grossGroup(),
             VBox{kitGroup(), serviceGroup(), forYouGroup(), Stretch{}}, Stretch{}},
        Stretch{}}}}
        .attachTo(m_configPage);
    return m_configPage;
}

QCheckBox *TfrmCustos::offerBox(const char *name, const char *field)
{
    return boundCheck(name, QStringLiteral("EM OFERTA"), tblCadProd, QString::fromLatin1(field));
}

QWidget *TfrmCustos::platingGroup()
{
    // edtPesoPeca has no column: a handler in connectFieldsAndRow fills it from the weight at two
    // decimals. The pieces per kilogram are bound but worked out by the price steps, so both are
    // read-only.
    QWidget *group =
        priceGroup(u"BANHO", {{&edtcamada, "edtcamada", "Camanda (AU):", "camada", "##,##0.00"},
                              {&edtPesoPeca, "edtPesoPeca", "Peso Peça: ", nullptr, nullptr, Worked},
                              {&edtpecaporkg, "edtpecaporkg", "Peças por KG:", "PecasKG", nullptr, Worked},
                              {&edtfolheacao1, "edtfolheacao1", "Folheação (R$):", "folheacao", "##,##0.00"}});
    decimalField(edtpecaporkg, platform::TypedNumber::count());
    return group;
}

QWidget *TfrmCustos::accessoryGroup()
{
    cbAcessorio = offerBox("cbAcessorio", "OfertaAcessorio");
    lblLucro = label("lblLucro");
    // The groups are different views of one row. punit stands behind PrFinalAC here,
    // edtValorFolheado, DBEdit4 and edtPrFinalSE, and pcompra behind edtcompra and edtpcompra2, so
    // a step that sets one of these columns changes each group that shows it.
    return priceGroup(u"ACESSÓRIOS",
                      {{&edtPDollar, "edtPDollar", "Compra (U$):", "VlDollar", "##,##0.0000"},
                       {&edtcompra, "edtcompra", "Compra (R$):", "pcompra", "0.00"},
                       {&edtMObra, "edtMObra", "Mão de Obra (R$):", "maodeobra", "0.00"},
                       {&edtPedra, "edtPedra", "Frete (R$):", "pedra", "0.00"},
                       {&edtoutros, "edtoutros", "Outros (R$):", "outros", "0.00"},
                       {&edtPrCustoAC, "edtPrCustoAC", "Preço de Custo (R$):", "pcusto", "0.00", Worked},
                       {&edtMargemAC, "edtMargemAC", "Margem de Lucro %:", "mglucroAcessorio", nullptr, Margin},
                       {&edtVlSugeridoPR, "edtVlSugeridoPR", "Sugestão de Preço (R$):", "VlSugeridoPR", "##,##0.00", Worked},
                       {&PrFinalAC, "PrFinalAC", "Preço Final (R$):", "punit", "##,##0.00"}},
                      cbAcessorio, lblLucro, nullptr,
                      btnOfertaAcessorio = offerListButton("btnOfertaAcessorio", 0));
}

QWidget *TfrmCustos::grossGroup()
{
    cbBruto = offerBox("cbBruto", "OfertaBruto");
    lblLucroBruto = label("lblLucroBruto");
    // The gross cost, suggestion and final price have columns of their own, while the purchase,
    // labour, stone and other costs are the same columns the accessory group shows.
    return priceGroup(u"PROD. BRUTO",
                      {{&edtPDollarBR, "edtPDollarBR", "Compra (U$):", "VlDollar", "##,##0.0000"},
                       {&edtpcompra2, "edtpcompra2", "Compra (R$):", "pcompra", "0.00"},
                       {&edtMObraBruto, "edtMObraBruto", "Mão de Obra (R$):", "maodeobra", "0.00"},
                       {&edtPredraBruto, "edtPredraBruto", "Pedra (R$):", "pedra", "0.00"},
                       {&edtOutrosBruto, "edtOutrosBruto", "Outros (R$):", "outros", "0.00"},
                       {&edtPrCustoBruto, "edtPrCustoBruto", "Preço de Custo (R$):", "PRCUSTOBRUTO", "##,##0.000", Worked},
                       {&MargemPrBruto, "MargemPrBruto", "Margem de Lucro %:", "mglucroBruto", nullptr, Margin},
                       {&edtVlSugeridoBR, "edtVlSugeridoBR", "Sugestão de Preço (R$):", "VlSugeridoBR", "##,##0.00", Worked},
                       {&edtPrBruto, "edtPrBruto", "Preço Final (R$):", "PRBRUTO", "##,##0.00"}},
                      cbBruto, lblLucroBruto, nullptr,
                      btnOfertaBruto = offerListButton("btnOfertaBruto", 1));
}

QWidget *TfrmCustos::platedGroup()
{
    cbFolheado = offerBox("cbFolheado", "OfertaFolheado");
    lblLucroFolheado = label("lblLucroFolheado");
    // The plated price reaches its column through this hidden field.
    edtprecofinal1 = new QLineEdit(QStringLiteral("0"), this);
    edtprecofinal1->setObjectName(QStringLiteral("edtprecofinal1"));
    edtprecofinal1->setReadOnly(true);
    edtprecofinal1->hide();
    // The plated price is shown by edtPrecoFinalNQ and isn't typed: it comes from the cost and the
    // margin. What the clerk decides here is the sale index or the real value.
    return priceGroup(u"PROD. FOLHEADO",
                      {{&edtprecodecusto, "edtprecodecusto", "Preço de Custo (R$):", "pcusto", "0.00", Worked},
                       {&edtmargemdelucro, "edtmargemdelucro", "Margem de Lucro %:", "mglucro", nullptr, Margin},
                       {&edtPrecoFinalNQ, "edtPrecoFinalNQ", "Preço Final (R$):", "VlPrecoFinalNQ", "##,##0.00", Worked},
                       {&edtcalindice1, "edtcalindice1", "Sugestão de Índice:", "sugindice", "##,##0.000", Worked},
                       {&edtvendaindice, "edtvendaindice", "Venda Indice:", "indouro", "0.000"},
                       {&edtValorFolheado, "edtValorFolheado", "Valor Real R$:", "punit", "##,##0.00"}},
                      cbFolheado, lblLucroFolheado, nullptr,
                      btnOfertaFolheado = offerListButton("btnOfertaFolheado", 2));
}

QWidget *TfrmCustos::kitGroup()
{
    cbKit = offerBox("cbKit", "OfertaKit");
    lblLucroKit = label("lblLucroKit");
    lblLucroFY = label("lblLucroFY");
    // DBEdit4 repeats the unit price read-only, because the kit's profit is measured against it.
    return priceGroup(u"PROD. KIT",
                      {{&DBEdit4, "DBEdit4", "Valor de Venda Fábrica (R$):", "punit", "##,##0.00", Worked},
                       {&edtMargemKIT, "edtMargemKIT", "Margem de Lucro %:", "MarkupKit", nullptr, Margin},
                       {&DBEdit1, "DBEdit1", "Sugestão Venda Kit (R$):", "VlSugVendaKit", "##,##0.00", Worked},
                       {&edtVlKit, "edtVlKit", "Venda Kit (R$):", "VlKit", "##,##0.00"}},
                      cbKit, lblLucroKit, lblLucroFY,
                      btnOfertaKit = offerListButton("btnOfertaKit", 3));
}

QWidget *TfrmCustos::serviceGroup()
{
    // A service has no offer and no profit label, so the group is only its three fields.
    return priceGroup(u"SERVIÇO",
                      {{&edtBanhoS, "edtBanhoS", "CMD / Banho (AU):", "indbanho", "0.0000"},
                       {&edtMObraS, "edtMObraS", "M.O / Banho (AU):", "indmaodeobra", "0.0000"},
                       {&edtPrFinalSE, "edtPrFinalSE", "Preço Final (R$):", "punit", "##,##0.00"}});
}

// Hidden: the for-you price and the company's for-you markup.
QWidget *TfrmCustos::forYouGroup()
{
    // Although hidden, its fields are in use: showProfitLabels reads the markup from edtMarkupFY,
    // and the for-you price is written to its column by the price steps.
    grpForYou = priceGroup(u"PREÇO FOR YOU",
                           {{&edtMarkupFY, "edtMarkupFY", "Margem de Lucro %:", "MarkupForYou", nullptr, Margin},
                            {&edtVlVendaFY, "edtVlVendaFY", "Venda For You (R$):", "vlVendaFY", "##,##0.00"}});
    grpForYou->setObjectName(QStringLiteral("grpForYou"));
    grpForYou->hide();
    return grpForYou;
}

// A group of the price formation: its fields with their captions, then its
// offer box and profit labels. Typed and worked-out figures are the
// product's; a margin is the company's, shown read-only and only to the
// administrator profile.
QGroupBox *TfrmCustos::priceGroup(const char16_t *title, std::initializer_list<PriceField> fields,
                                  QCheckBox *offer, QLabel *profit, QLabel *moreProfit,
                                  QPushButton *offerList)
{
    auto *box = new QGroupBox(QString::fromUtf16(title), this);
    QList<QList<layout::Item>> rows;
    for (const PriceField &f : fields) {
        auto *caption = new QLabel(QString::fromUtf8(f.caption), box);
        // into points at the window's member for the field, so this line creates the edit and sets
        // that member together. Until the group is built the member can't be used.
        QLineEdit *edit = *f.into = f.kind == Margin ? marginEdit(f.name, f.field)
                                                     : priceEdit(f.name, f.field, f.format);
        if (f.kind == Worked)
            edit->setReadOnly(true);
        // The margin is left out of the layout but still exists and still follows the parameters.
        // edtMargemKITExit and showProfitLabels read margins from such fields for users who don't
        // see them.
        if (f.kind == Margin && CurrentProfileCode != u"1") {
            caption->hide();
            edit->hide();
            continue;
        }
        rows << QList<layout::Item>{caption, edit};
    }
    // Three shapes of ending: an offer with a list button puts the profit on the next line, an
    // offer without one puts it beside the box, and a group without an offer has no such row.
    if (offer && offerList) {
        // The profit on a line of its own: beside the offers' list button a
        // group as narrow as its fields leaves it no room.
        rows << QList<layout::Item>{offer, layout::HBox{layout::Stretch{}, offerList}};
        rows << QList<layout::Item>{QString(), profit};
    } else if (offer)
        rows << QList<layout::Item>{offer, profit};
    if (moreProfit)
        rows << QList<layout::Item>{QString(), moreProfit};
    layout::Form(rows).attachTo(box)->setVerticalSpacing(2);
    // Keyed by the visible title, which applyRights uses to find the group it hides.
    m_groups.insert(box->title(), box);
    return box;
}

// Bound to the parameters row and not to the product: the margin changes when loadParameters reads
// that row again, and it can't be typed here.
QLineEdit *TfrmCustos::marginEdit(const char *name, const char *field)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    new platform::EditBinder(e, qryParametros, QString::fromLatin1(field));
    return e;
}

QGroupBox *TfrmCustos::radioGroup(const char *name, const QString &caption, const char *field,
                                  const QStringList &captions, const QStringList &values,
                                  QButtonGroup **buttons, int columns)
{
    auto *box = new QGroupBox(caption, this);
    box->setObjectName(QString::fromLatin1(name));
    auto *grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    auto *group = new QButtonGroup(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto *radio = new QRadioButton(captions[i], box);
        layout::keepSizeHint(radio);
        grid->addWidget(radio, i / columns, i % columns);
        // The position in the list becomes the button's id, and the binder is given the values in
        // the same order, so captions and values must have the same length and order. With 2
        // columns, button 3 stands in row 1, column 1.
        group->addButton(radio, i);
    }
    new platform::RadioGroupBinder(group, tblCadProd, QString::fromLatin1(field), values);
    m_dataFields << box;
    *buttons = group;
    return box;
}

void TfrmCustos::layOut()
{
    setClientSize(980, 680);
    using namespace layout;
    VBox{m_productPanel, pages}.attachTo(Panel2);
}

void TfrmCustos::connectHandlers()
{
    connectButtons();
    connectFieldsAndRow();
    connectPriceFormation();
}

void TfrmCustos::connectButtons()
{
    onClick(BitBtn1, &TfrmCustos::BitBtn1Click);
    onClick(btnNovo, &TfrmCustos::btnNovoClick);
    onClick(btnAlterar, &TfrmCustos::btnAlterarClick);
    onClick(btnSalvar, &TfrmCustos::btnSalvarClick);
    onClick(btnCancelar, &TfrmCustos::btnCancelarClick);
    onClick(btnExcluir, &TfrmCustos::btnExcluirClick);
    onClick(btnSair, &TfrmCustos::btnSairClick);
    onClick(btnReferencia, &TfrmCustos::btnReferenciaClick);
    onClick(btnGerar, &TfrmCustos::btnGerarClick);
    onClick(btnFoto, &TfrmCustos::btnFotoClick);
    // Here the search runs on Enter or on the button and not when the focus merely leaves the
    // field, so passing through it opens no product.
    connect(edtRefConf, &QLineEdit::returnPressed, this,
            [this] { platform::guarded([&] { BitBtn1Click(); }); });
    // The numbers go to moveInPrefix: 0 first, -1 previous, 1 next, 2 last.
    const std::pair<QPushButton *, int> steps[] = {
        {btnPrimeiro, 0}, {btnAnterior, -1}, {btnProximo, 1}, {btnUltimo, 2}};
    for (const auto &entry : steps) {
        const int step = entry.second;
        connect(entry.first, &QPushButton::clicked, this,
                [this, step] { platform::guarded([&] { navigate(step); }); });
    }
    // A section code the field itself refused isn't looked up: the query would run on a text that
    // never became the product's section.
    connect(edtSecao, &QLineEdit::editingFinished, this, [this] {
        platform::guarded([&] {
            if (editing() && !platform::holdsRefusedText(edtSecao))
                edtSecaoExit();
        });
    });
    // Only a code the clerk typed is looked up: the focus passing through
    // the field (a Cancel closing the fields around it, a click) looks
    // nothing up and opens no search.
    connect(edtCodFornec, &QLineEdit::editingFinished, this, [this] {
        if (!edtCodFornec->isModified())
            return;
        // Cleared before the lookup, because an unknown code opens a search window; the focus lost
        // to that window would otherwise look the same code up again.
        edtCodFornec->setModified(false);
        platform::guarded([&] { edtCodFornecExit(); });
    });
    // The section can be searched only while editing. The supplier below needs just an open
    // product, as picking a supplier starts the editing by itself.
    connect(btnProcuraDepartamentoProduto, &QPushButton::clicked, this, [this] {
        platform::guarded([&] {
            if (editing())
                openPickSearch(true);
        });
    });
    connect(btnProcFornec, &QPushButton::clicked, this, [this] {
        platform::guarded([&] {
            if (tblCadProd->Active())
                openPickSearch(false);
        });
    });
}

void TfrmCustos::connectFieldsAndRow()
{
    // Either manufacturer-code field, once left by the keyboard, brings the
    // details forward. Left by a click, the page clicked on stays in front:
    // the click (an offer list's print beside the field) acts there.
    for (QLineEdit *maker : {DBEdit2, edtDun})
        connect(maker, &QLineEdit::editingFinished, this, [this] {
            if (!leftByClick())
                pages->setCurrentWidget(m_detailsPage);
        });
    // The reference locks once left; a double-click opens it again.
    connect(edtReferencia, &QLineEdit::editingFinished, this,
            [this] { edtReferencia->setReadOnly(true); });
    // Needed for the double-click alone; the filter finds no leave step registered for this field.
    edtReferencia->installEventFilter(this);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
    // codeCombo connected its own handler to this signal earlier, and handlers run in the order
    // they were connected, so the chosen code is already in its column. This one then copies it to
    // the other tax and sets the rates.
    for (QComboBox *combo : {cbCstPis, cbCstCofins})
        connect(combo, &QComboBox::activated, this, [this, combo] {
            platform::guarded([&] { ApplyPisCofinsRates(combo->currentData().toString()); });
        });
    connect(tblCadProd, &Query::dataChanged, this, [this](const platform::Field *changed) {
        // A null field means the whole row changed, and then both texts are renewed; otherwise
        // only the description and the weight matter here. This handler also runs while
        // m_readingProduct is set.
        if (changed && changed->fieldName().compare(u"descricao", Qt::CaseInsensitive) != 0 &&
            changed->fieldName().compare(u"peso", Qt::CaseInsensitive) != 0)
            return;
        const bool active = tblCadProd->Active();
        lblImpressao->setText(
            active ? tblCadProd->FieldByName(QStringLiteral("descricao")).AsString().left(46)
                   : QString());
        // The piece's weight, as the plating is worked out from it.
        const double weight =
            active ? tblCadProd->FieldByName(QStringLiteral("peso")).AsFloat() : 0;
        setTextIfChanged(edtPesoPeca, active ? platform::FormatFloat(QStringLiteral("0.00"), weight)
                                             : QString());
    });
    connect(tblCadProd, &Query::dataChanged, this, [this](const platform::Field *field) {
        // A change of a single field doesn't redraw the window. While m_readingProduct is set
        // nothing does: the method that set the flag calls dataChanged itself once it has
        // finished.
        if (!field && !m_readingProduct)
            platform::guarded([&] { dataChanged(); });
    });
    connect(tblCadProd, &Query::stateChanged, this, [this] {
        if (!m_readingProduct)
            platform::guarded([&] { dataChanged(); });
    });
    for (QCheckBox *box : {cbDollar, cbVendaOuro, cbAcessorio, cbBruto, cbFolheado, cbKit})
        connect(box, &QCheckBox::clicked, this, [this] {
            // A tick changes which fields the product is priced with, so the enabled state is
            // renewed first. applyOfferState then decides which of the final prices accept typing.
            platform::guarded([&] {
                enablePriceFields();
                applyOfferState();
            });
        });
}

// Leaving a figure of a price group forms the prices it takes part in.
void TfrmCustos::connectPriceFormation()
{
    using namespace priceformation;
    // Each handler below hands one priceformation step to recalc; which step depends on which
    // figure the clerk is taken to have decided.
    const auto accessory = [this] { recalc(calcAccessoryPrice); };
    onLeave(edtcompra, [this, accessory] {
        // Only for an existing product in editing. While a new one is being inserted, leaving the
        // purchase neither calculates nor moves the focus.
        if (tblCadProd->State() == DatasetState::Edit) {
            accessory();
            // Tab goes on to the labour; a click leaves the focus where it was put.
            if (!leftByClick())
                edtMObra->setFocus();
        }
    });
    for (QLineEdit *e : {edtMObra, edtPedra, edtoutros, edtPDollar})
        onLeave(e, accessory);
    // The margins are the company's and cannot be typed into; leaving one
    // still forms the prices it takes part in.
    onFocusLeave(edtMargemAC, accessory);
    // The typed final price is kept and the margin follows from it, while the cost fields above
    // form the price from the margin.
    onLeave(PrFinalAC, [this] {
        recalc([](Prices p, const Parameters &) { return calcAccessoryMargin(p); });
        showProfitLabels();
    });
    // The layer, the plating, the weight and the gross costs all feed the same chain of piece
    // prices, so each of them runs it from the beginning.
    const auto chain = [this] { recalc(formPiecePrices); };
    for (QLineEdit *e : {edtcamada, edtfolheacao1, edtpcompra2, edtPDollarBR, edtMObraBruto,
                         edtPredraBruto, edtOutrosBruto, edtPeso})
        onLeave(e, chain);
    onFocusLeave(MargemPrBruto, chain);
    onFocusLeave(edtmargemdelucro, [this] {
        // The kit is priced from the figures the plated step has just returned. Run in the other
        // order it would use the plated price from before.
        recalc([](Prices p, const Parameters &params) {
            return calcKitPrice(calcPlatedPrice(p, params), params);
        });
    });
    onFocusLeave(edtMargemKIT, [this] { edtMargemKITExit(); });
    const auto grossTyped = [this] {
        // The margin is worked back from the typed gross price first, then the plated price is
        // formed on top of it, so the price typed stays as typed.
        recalc([](Prices p, const Parameters &params) {
            return calcPlatedPrice(grossMarginFromPrice(p), params);
        });
        showProfitLabels();
    };
    onLeave(edtPrBruto, grossTyped);
    onLeave(edtvendaindice, [this] { recalc(priceFromSaleIndex); });
    onLeave(edtValorFolheado, [this] { recalc(calcKitAndForYou); });
    onLeave(edtVlVendaFY, [this] { recalc(calcKitAndForYou); });
    onFocusLeave(edtMarkupFY, [this] { recalc(calcKitAndForYou); });
    // The hidden plated-price field hands every new text to its column.
    connect(edtprecofinal1, &QLineEdit::textChanged, this, [this](const QString &shown) {
        platform::guarded([&] {
            if (!editing())
                return;
            // The dots of the thousands go first and the comma is the decimal sign: "1.234,50"
            // becomes "1234,50" and is read as 1234.5. A text that isn't a number leaves the
            // column as it was.
            if (const auto price = platform::TryStrToFloat(StripDots(shown), u','))
                tblCadProd->FieldByName(QStringLiteral("VlPrecoFinalNQ"))
                    .setValue(Money::fromDouble(*price));
        });
    });
    onLeave(edtVlKit, [this] {
        // Read once here for the markup check; recalc reads its own copy.
        const Parameters params = loadParameters();
        recalc(calcKitMargin);
        // The least kit markup guards the kit over the gold price, which only a
        // piece sold in gold has.
        const Prices now = readPrices();
        if (formsPieces(now.sectionAbbreviation) && now.soldInGold)
            checkKitMarkup(params);
        showProfitLabels();
    });
}

// A new product counts as being edited too. Steps that should run only for an existing one compare
// the state themselves.
bool TfrmCustos::editing() const
{
    return tblCadProd->State() == DatasetState::Edit
           || tblCadProd->State() == DatasetState::Insert;
}

Parameters TfrmCustos::loadParameters()
{
    // The row is closed and opened for each use, so a rate or margin changed elsewhere meanwhile
    // counts at once. It also redraws every control bound to the row, so a text needed from one of
    // them must be taken before this call.
    qryParametros->Close();
    qryParametros->Open();
    Parameters p;
    p.dollarRate = money(*qryParametros, QStringLiteral("vldolar"));
    p.goldValue = money(*qryParametros, QStringLiteral("vlourocompra"));
    // The margins keep null apart from zero, so a step can tell a margin the company never set
    // from one of 0. The two rates above read as 0 when empty.
    p.accessoryMargin = optionalMoney(*qryParametros, QStringLiteral("mglucroAcessorio"));
    p.grossMargin = optionalMoney(*qryParametros, QStringLiteral("mglucroBruto"));
    p.platedMargin = optionalMoney(*qryParametros, QStringLiteral("mglucro"));
    p.kitMarkup = optionalMoney(*qryParametros, QStringLiteral("MarkupKit"));
    p.forYouMarkup = optionalMoney(*qryParametros, QStringLiteral("MarkupForYou"));
    p.minKitMarkup = optionalMoney(*qryParametros, QStringLiteral("MinLucroKIT"));
    return p;
}

Prices TfrmCustos::readPrices() const
{
    const Query &q = *tblCadProd;
    Prices p;
    p.reference = q.FieldByName(QStringLiteral("Referencia")).AsString().trimmed();
    // Without a section row the first two letters of the reference stand in: "AC0123" gives "AC".
    // The steps use this text to tell accessories from pieces.
    p.sectionAbbreviation = qrySecao->Active() && !qrySecao->IsEmpty()
                                ? qrySecao->FieldByName(QStringLiteral("abreviacao")).AsString()
                                : p.reference.left(2);
    p.inDollars = flag(q, QStringLiteral("PrecoDolar"));
    p.soldInGold = flag(q, QStringLiteral("vendaemouro"));
    p.offerAccessory = flag(q, QStringLiteral("OfertaAcessorio"));
    p.offerGross = flag(q, QStringLiteral("OfertaBruto"));
    p.offerPlated = flag(q, QStringLiteral("OfertaFolheado"));
    p.offerKit = flag(q, QStringLiteral("OfertaKit"));
    p.weight = optionalMoney(q, QStringLiteral("peso"));
    p.layer = optionalMoney(q, QStringLiteral("camada"));
    if (qrySecao->Active() && !qrySecao->IsEmpty())
        p.sectionLayer = optionalMoney(*qrySecao, QStringLiteral("camada"));
    // Turns the fixed-point amount back into a plain count. A null PecasKG leaves the count unset,
    // which writePrices can tell from 0 pieces.
    if (const auto pk = optionalMoney(q, QStringLiteral("PecasKG")))
        p.piecesPerKg = pk->raw() / Money::Scale;
    p.plating = money(q, QStringLiteral("folheacao"));
    p.dollarPrice = money(q, QStringLiteral("VlDollar"));
    p.purchase = money(q, QStringLiteral("pcompra"));
    p.labour = money(q, QStringLiteral("maodeobra"));
    p.stone = money(q, QStringLiteral("pedra"));
    p.others = money(q, QStringLiteral("outros"));
    p.cost = money(q, QStringLiteral("pcusto"));
    p.accessorySuggestion = optionalMoney(q, QStringLiteral("VlSugeridoPR"));
    p.price = money(q, QStringLiteral("punit"));
    // This margin is kept as a double, unlike the other figures, which is why writePrices handles
    // its column apart.
    if (const auto m = optionalMoney(q, QStringLiteral("perlucro")))
        p.accessoryMargin = m->toDouble();
    p.grossCost = money(q, QStringLiteral("PRCUSTOBRUTO"));
    p.grossSuggestion = optionalMoney(q, QStringLiteral("VlSugeridoBR"));
    p.grossPrice = optionalMoney(q, QStringLiteral("PRBRUTO"));
    p.grossMargin = optionalMoney(q, QStringLiteral("MARGELUCROBRUTO"));
    p.platedPrice = money(q, QStringLiteral("VlPrecoFinalNQ"));
    p.suggestedIndex = money(q, QStringLiteral("sugindice"));
    p.saleIndex = money(q, QStringLiteral("indouro"));
    p.kitMarkup = optionalMoney(q, QStringLiteral("MarkupKit"));
    p.kitSuggestion = optionalMoney(q, QStringLiteral("VlSugVendaKit"));
    p.kitPrice = optionalMoney(q, QStringLiteral("VlKit"));
    p.forYouPrice = optionalMoney(q, QStringLiteral("vlVendaFY"));
    return p;
}

void TfrmCustos::writePrices(const Prices &p)
{
    Query &q = *tblCadProd;
    // Taken before anything is assigned, as each comparison below needs the row as it stood before
    // the step.
    const Prices old = readPrices();
    // Only the figures that changed are assigned, so an untouched column keeps
    // its stored value (and its null) at the post.
    auto set = [&](const char *name, std::optional<Money> now, std::optional<Money> before) {
        // An optional figure that goes from unset to 0 counts as a change and is stored. A plain
        // one doesn't: a null pcusto is read as 0, so a cost of 0 equals it and the column stays
        // null.
        if (now != before)
            setMoney(q, QString::fromLatin1(name), now);
    };
    set("PecasKG",
        p.piecesPerKg ? std::optional(Money(*p.piecesPerKg)) : std::optional<Money>(),
        old.piecesPerKg ? std::optional(Money(*old.piecesPerKg)) : std::optional<Money>());
    set("camada", p.layer, old.layer);
    set("folheacao", p.plating, old.plating);
    set("pcompra", p.purchase, old.purchase);
    set("pcusto", p.cost, old.cost);
    set("VlSugeridoPR", p.accessorySuggestion, old.accessorySuggestion);
    set("punit", p.price, old.price);
    if (p.accessoryMargin != old.accessoryMargin) {
        // An unset margin clears the column, the same rule setMoney follows for the amounts.
        if (p.accessoryMargin)
            q.FieldByName(QStringLiteral("perlucro")).setValue(*p.accessoryMargin);
        else
            q.FieldByName(QStringLiteral("perlucro")).Clear();
    }
    set("PRCUSTOBRUTO", p.grossCost, old.grossCost);
    set("VlSugeridoBR", p.grossSuggestion, old.grossSuggestion);
    set("PRBRUTO", p.grossPrice, old.grossPrice);
    set("MARGELUCROBRUTO", p.grossMargin, old.grossMargin);
    if (p.platedPrice != old.platedPrice) {
        // Setting this text runs its textChanged handler at once, which stores the price as shown,
        // at two decimals. The full figure is stored after it; in the other order the rounded one
        // would remain.
        edtprecofinal1->setText(
            platform::FormatFloat(QStringLiteral("##,##0.00"), p.platedPrice.toDouble()));
        setMoney(q, QStringLiteral("VlPrecoFinalNQ"), p.platedPrice);
    }
    set("sugindice", p.suggestedIndex, old.suggestedIndex);
    set("indouro", p.saleIndex, old.saleIndex);
    set("MarkupKit", p.kitMarkup, old.kitMarkup);
    set("VlSugVendaKit", p.kitSuggestion, old.kitSuggestion);
    set("VlKit", p.kitPrice, old.kitPrice);
    set("vlVendaFY", p.forYouPrice, old.forYouPrice);
}

void TfrmCustos::recalc(
    const std::function<Prices(Prices, const Parameters &)> &step)
{
    // Nothing is calculated for a product that is only shown, so the callers can hand over their
    // step without asking first.
    if (!editing())
        return;
    const Parameters params = loadParameters();
    // The row is read, passed through the step and written back in one line. The step itself
    // touches neither the dataset nor the window, only the copies it is given.
    writePrices(step(readPrices(), params));
    showProfitLabels();
}

// Does three things when the profile may not use the markup: it warns, puts the company's kit
// markup back into the row and answers true. The caller decides what has to be calculated again.
bool TfrmCustos::kitMarkupRefused(Money markup, const Parameters &params)
{
    if (priceformation::kitMarkupAllowed(CurrentProfileCode, markup, params))
        return false;
    warn(QStringLiteral("Usuário sem permissão para essa margem"), this);
    // A company without a kit markup gives 0 here, so the refused figure doesn't stay in the
    // column.
    setMoney(*tblCadProd, QStringLiteral("MarkupKit"), params.kitMarkup.value_or(Money()));
    return true;
}

void TfrmCustos::checkKitMarkup(const Parameters &params)
{
    // A kit price typed below the least markup falls back to the suggestion.
    if (kitMarkupRefused(money(*tblCadProd, QStringLiteral("MarkupKit")), params))
        recalc(priceformation::refuseKitMarkup);
}

void TfrmCustos::edtMargemKITExit()
{
    if (!editing())
        return;
    // The markup shown is read before the parameters row is read again,
    // which redraws the field.
    QString shown = edtMargemKIT->text().trimmed();
    // An empty margin counts as 0 and goes through the same check as a figure shown.
    if (shown.isEmpty())
        shown = QStringLiteral("0");
    // The margin is not typed: a field no one types into, the parameters
    // row's figure as the window shows it.
    const auto markup = platform::TryStrToFloat(StripDots(shown), u',');
    const Parameters params = loadParameters();
    kitMarkupRefused(Money::fromDouble(markup.value_or(0)), params);
    // Runs after a refusal as well, so the kit's suggestion is formed either way from what the row
    // and the parameters now hold.
    recalc(priceformation::calcKitPrice);
}

void TfrmCustos::Timer1Timer()
{
    // Only the gross, plated and kit offers make the label blink; an accessory offer alone leaves
    // it hidden. Each tick shows the label if it was hidden and hides it if it was shown.
    if (cbBruto->isChecked() || cbFolheado->isChecked() || cbKit->isChecked())
        lblPromocao->setVisible(lblPromocao->isHidden());
    else
        lblPromocao->hide();
}

// The section field takes a pick only while editing; the supplier field stays
// open while a product is shown, and a pick there starts editing it, as typing
// does.
bool TfrmCustos::takePick(bool section, const QVariant &value)
{
    if (!tblCadProd->Active() || (section && !editing()))
        return false;
    if (!editing() && !tblCadProd->IsEmpty())
        tblCadProd->Edit();
    // Still not editing at this point means there is no product to receive the pick, so it is
    // refused and nothing is written.
    if (!editing())
        return false;
    QLineEdit *edit = section ? edtSecao : edtCodFornec;
    // The text is set for display and the column right after it. setText by code doesn't mark the
    // field as typed in, so leaving the supplier field later doesn't look the code up a second
    // time.
    edit->setText(value.toString());
    tblCadProd->FieldByName(section ? QStringLiteral("codsecao") : QStringLiteral("codfornec"))
        .setValue(value);
    return true;
}

void TfrmCustos::openPickSearch(bool section)
{
    // The search window gets two functions: one puts the picked value into the product, the other
    // runs the same step as leaving the field, so a picked code has the same effects as a typed
    // one.
    platform::OpenWindowWith(
        section ? windows::TfrmPesquisaDepartamento : windows::TfrmPesquisaFornecProdut, this,
        SearchTarget{{},
                     [this, section] {
                         if (editing())
                             section ? edtSecaoExit() : edtCodFornecExit();
                     },
                     [this, section](const QVariant &value) { return takePick(section, value); }});
}

void TfrmCustos::showProfitLabels()
{
    if (!tblCadProd->Active())
        return;
    const Query &q = *tblCadProd;
    // Price and cost are read once and serve three labels: the accessory and the plated profit
    // compare the two, and the kit's profit compares the kit price with this unit price. The gross
    // profit has its own two columns.
    const Money price = money(q, QStringLiteral("punit"));
    const Money cost = money(q, QStringLiteral("pcusto"));
    lblLucro->setText(platform::FormatFloat(QStringLiteral("##,##0.00%"),
                                            priceformation::accessoryProfit(price, cost)));
    lblLucroBruto->setText(platform::FormatFloat(
        QStringLiteral("##,##0.00 %"),
        priceformation::grossProfit(money(q, QStringLiteral("PRBRUTO")),
                                    money(q, QStringLiteral("PRCUSTOBRUTO")))));
    lblLucroFolheado->setText(platform::FormatFloat(
        QStringLiteral("##,##0.00 %"), priceformation::platedProfit(price, cost)));
    lblLucroKit->setText(platform::FormatFloat(
        QStringLiteral("##,##0.00 %"),
        priceformation::kitProfit(money(q, QStringLiteral("VlKit")), price)));
    // The for-you markup as the hidden for-you group shows it (the
    // parameters' figure, not typed here).
    lblLucroFY->setText(platform::FormatFloat(
        QStringLiteral("##,##0.00 %"),
        platform::TryStrToFloat(StripDots(edtMarkupFY->text().trimmed()), u',').value_or(0)));
}

// Closes each field made by priceEdit, in every group. Opening them again is left to
// enablePriceFields, which asks for the editing state first.
void TfrmCustos::lockPriceFields()
{
    for (QWidget *w : m_priceFields)
        w->setEnabled(false);
}

QList<QWidget *> TfrmCustos::familyPriceFields(const QString &reference) const
{
    const bool dollars = cbDollar->isChecked();
    const bool gold = cbVendaOuro->isChecked();
    switch (priceformation::familyOf(reference)) {
    case Family::Accessory:
        // Only one of the two purchase fields is in the list: dollars when the box is ticked,
        // reais otherwise. The field left out is closed by enablePriceFields.
        return {dollars ? edtPDollar : edtcompra, edtMObra, edtPedra, edtoutros, PrFinalAC};
    case Family::Piece: {
        QList<QWidget *> on = {dollars ? edtPDollarBR : edtpcompra2, edtMObraBruto,
                               edtPredraBruto, edtOutrosBruto, edtPrBruto, edtvendaindice,
                               edtVlKit};
        // A piece not sold in gold has no plated price to type.
        if (gold)
            on << edtValorFolheado << edtcamada << edtfolheacao1;
        return on;
    }
    case Family::Service:
        // A service sold in gold is priced by its two indices, any other by its final price, so
        // the two ways are never open together.
        if (gold)
            return {edtBanhoS, edtMObraS};
        return {edtPrFinalSE};
    case Family::Other:
        break;
    }
    // A reference of no known family opens none of the price fields through this list.
    return {};
}

void TfrmCustos::enablePriceFields()
{
    const bool edit = editing();
    // Stepping is closed while a product is being edited. Otherwise it is open as soon as a set of
    // products was read or is waiting to be read.
    for (QPushButton *b : {btnPrimeiro, btnAnterior, btnProximo, btnUltimo})
        b->setEnabled(!edit && navigable());
    const QString reference =
        tblCadProd->Active() ? tblCadProd->FieldByName(QStringLiteral("Referencia")).AsString()
                             : QString();
    if (priceformation::familyOf(reference) == Family::Other) {
        // A new product has no reference yet, so no family can be told. Only the real value is
        // opened until a reference is given; with a reference of no known family the fields stay
        // as they are.
        if (edit && reference.trimmed().isEmpty()) {
            edtValorFolheado->setEnabled(true);
            productrecord::paintPriceField(edtValorFolheado, true);
        }
        return;
    }
    const QList<QWidget *> on = familyPriceFields(reference);
    // A product only shown keeps its fields locked; the colours still tell
    // which of them its family prices with.
    for (QWidget *w : m_priceFields) {
        if (edit)
            w->setEnabled(on.contains(w));
        productrecord::paintPriceField(w, on.contains(w));
    }
}

void TfrmCustos::applyOfferState()
{
    const bool edit = editing();
    const QString reference = tblCadProd->Active()
                                  ? tblCadProd->FieldByName(QStringLiteral("Referencia")).AsString()
                                  : QString();
    // The two prefixes are treated differently: a reference with AC takes only the accessory
    // offer, one with DV takes the accessory and the piece offers, and any other only the piece
    // offers.
    const bool accessoryRef = reference.startsWith(u"AC") || reference.startsWith(u"DV");
    cbAcessorio->setEnabled(edit && accessoryRef);
    for (QCheckBox *b : {cbBruto, cbFolheado, cbKit})
        b->setEnabled(edit && !reference.startsWith(u"AC"));
    const std::pair<QLineEdit *, QCheckBox *> typed[] = {{PrFinalAC, cbAcessorio},
                                                         {edtPrBruto, cbBruto},
                                                         {edtValorFolheado, cbFolheado},
                                                         {edtvendaindice, cbFolheado},
                                                         {edtVlKit, cbKit}};
    // Being enabled isn't enough for typing: each of these final prices also stays read-only until
    // its offer box is ticked. The sale index and the real value share the plated box.
    for (const auto &[edit_, box] : typed)
        edit_->setReadOnly(!box->isChecked());
    // An accessory section shows only the accessory profit, any other only
    // the piece profits.
    const QString abbreviation =
        qrySecao->Active() && !qrySecao->IsEmpty()
            ? qrySecao->FieldByName(QStringLiteral("abreviacao")).AsString().trimmed()
            : reference.left(2);
    // The labels are filled by showProfitLabels whatever the section is; here only their
    // visibility is decided, from the offer box and the kind of section together.
    const bool accessorySection = !priceformation::formsPieces(abbreviation);
    lblLucro->setVisible(cbAcessorio->isChecked() && accessorySection);
    lblLucroBruto->setVisible(cbBruto->isChecked() && !accessorySection);
    lblLucroFolheado->setVisible(cbFolheado->isChecked() && !accessorySection);
    lblLucroKit->setVisible(cbKit->isChecked() && !accessorySection);
    lblLucroFY->setVisible(cbKit->isChecked() && !accessorySection);
    // The label blinks through the timer while an offer is on.
    if (!cbBruto->isChecked() && !cbFolheado->isChecked() && !cbKit->isChecked())
        lblPromocao->hide();
    // Setting a style sheet polishes the box again even when it is the same.
    const QString colour = cbBruto->isChecked() ? QStringLiteral("color: red")
                                                : QStringLiteral("color: black");
    if (cbBruto->styleSheet() != colour)
        cbBruto->setStyleSheet(colour);
}

// Brings the whole window in line with the state of the dataset. It may be called at any time and
// any number of times, also with the dataset closed, and it leaves the fields alone that are
// already as they should be.
void TfrmCustos::dataChanged()
{
    const DatasetState state = tblCadProd->State();
    const bool edit = editing();
    const bool shown = state == DatasetState::Browse;
    btnNovo->setEnabled(!edit);
    btnSalvar->setEnabled(edit);
    btnCancelar->setEnabled(edit);
    btnAlterar->setEnabled(!edit && shown && !tblCadProd->IsEmpty());
    // Deleting is offered exactly when editing is: for a product on screen that isn't being
    // edited.
    btnExcluir->setEnabled(btnAlterar->isEnabled());
    btnSair->setEnabled(!edit);
    // The supplier and the manufacturer's code stay open while a product is
    // shown; typing into them starts editing it. Each field is set once to
    // what it ends as: one locked and opened again in passing is laid out,
    // painted and handed the focus on for nothing.
    const bool open = state != DatasetState::Inactive;
    const QList<QWidget *> keptOpen{edtCodFornec, btnProcFornec, DBEdit2, edtDun};
    // Has to happen before the fields are closed in the loop below, while the field with the focus
    // can still hand it on.
    if (!edit)
        moveFocusOffFields();
    for (QWidget *w : m_dataFields) {
        if (!keptOpen.contains(w))
            enableIfChanged(w, edit);
    }
    for (QWidget *w : keptOpen)
        enableIfChanged(w, open);
    btnGerar->setEnabled(edit);
    btnFoto->setEnabled(edit);
    switch (state) {
    case DatasetState::Inactive: lblSituacao->setText(QStringLiteral("INATIVO")); break;
    case DatasetState::Browse: lblSituacao->setText(QStringLiteral("NAVEGAÇÃO")); break;
    case DatasetState::Edit: lblSituacao->setText(QStringLiteral("EDIÇÃO")); break;
    case DatasetState::Insert: lblSituacao->setText(QStringLiteral("INSERÇÃO")); break;
    }
    const bool inserting = state == DatasetState::Insert;
    edtReferencia->setVisible(inserting);
    lblReferencia->setVisible(inserting);
    btnReferencia->setVisible(inserting);
    // With nothing open there is no row to read the columns from, so the work ends here after the
    // price fields are closed.
    if (!tblCadProd->Active()) {
        lockPriceFields();
        enablePriceFields();
        return;
    }
    enablePriceFields();
    // The price history is read once per product shown: a state change of the
    // same product leaves it as it is, and a save that adds a history row
    // reads it again itself.
    const QVariant code = tblCadProd->FieldByName(QStringLiteral("codprod")).value();
    if (inserting) {
        // A product not saved yet has no history, and the rows of the product shown before it must
        // not stay.
        qryAlteracoes->Close();
    } else if (!qryAlteracoes->Active() ||
               qryAlteracoes->ParamByName(QStringLiteral("CODPROD")).value() != code) {
        qryAlteracoes->bind(QStringLiteral("CODPROD"), code);
        qryAlteracoes->Reopen();
    }
    applyOfferState();
    showProfitLabels();
}

// A field that holds the focus as the fields are locked would hand it to the
// next field, locked in its turn, which hands it on again, each move laid out
// and painted: it goes once, straight to where that ends, the first control
// after it in the tab order that is not one of the product's fields (nor one
// of those left open, which were locked in passing when the focus went by).
void TfrmCustos::moveFocusOffFields()
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused || !isAncestorOf(focused))
        return;
    const auto inFields = [this](const QWidget *w) {
        // A field also counts when it contains the widget: the focus sits on a radio button, while
        // the list holds its group box.
        return std::any_of(m_dataFields.cbegin(), m_dataFields.cend(),
                           [w](const QWidget *field) { return field == w || field->isAncestorOf(w); });
    };
    if (!inFields(focused))
        return;
    // The focus chain is a ring, so the search ends when it comes back to where it started. If no
    // control qualifies, the focus is left where it is.
    for (QWidget *w = focused->nextInFocusChain(); w && w != focused; w = w->nextInFocusChain()) {
        // The ring can also hold widgets of other windows, hidden ones and ones that take no Tab;
        // a widget with a focus proxy is passed over because it would hand the focus on.
        if (w->window() == window() && !inFields(w) && w->isEnabled() && w->isVisible() &&
            (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// The statement uses the code when there is one and the lowest code of the reference otherwise.
// Both are bound each time, so a reference from an earlier find can't decide a later opening. With
// both null no row matches, which is how btnNovoClick gets an empty set.
void TfrmCustos::bindProduct(const QVariant &code, const QString &reference)
{
    tblCadProd->bind(QStringLiteral("codprod"), code);
    tblCadProd->bind(QStringLiteral("referencia"), reference.isEmpty() ? QVariant() : reference);
}

void TfrmCustos::openProduct(const QVariant &code)
{
    showProduct([&] {
        bindProduct(code, {});
        tblCadProd->Reopen();
        return true;
    });
}

bool TfrmCustos::showProduct(const std::function<bool()> &read)
{
    lockPriceFields();
    {
        // Closing, opening and filling the names would each redraw the window. The flag is put
        // back at the end of this block, before dataChanged, and also when the reading throws.
        const QScopedValueRollback reading(m_readingProduct, true);
        // When nothing was read, the names, the photo and the buttons stay as they are, and only
        // the price fields have been closed.
        if (!read())
            return false;
        readNames();
    }
    dataChanged();
    lockPriceFields();
    return true;
}

void TfrmCustos::readNames()
{
    // Each of them read again in place, so the form shows the product once.
    m_sectionApplied = tblCadProd->FieldByName(QStringLiteral("codsecao")).value();
    qrySecao->bind(QStringLiteral("codsecao"), m_sectionApplied);
    qrySecao->Reopen();
    // A product without a supplier shows the code 0; the product itself is
    // not changed by being shown.
    if (edtCodFornec->text().trimmed().isEmpty())
        edtCodFornec->setText(QStringLiteral("0"));
    // Only the digits count, so an empty or unreadable code asks for supplier 0.
    qryFornec->bind(QStringLiteral("codfornec"), DigitsOnly(edtCodFornec->text()).toLongLong());
    qryFornec->Reopen();
    qryNCM->bind(QStringLiteral("codncm"),
                 tblCadProd->FieldByName(QStringLiteral("NomenclaturaMercosul")).AsString());
    qryNCM->Reopen();
    // Laying the text out again is most of what showing it costs: the
    // reference just typed is usually the one stored.
    setTextIfChanged(edtRefConf, tblCadProd->FieldByName(QStringLiteral("Referencia")).AsString());
    showPhoto();
}

QString TfrmCustos::photoFolder()
{
    // Called for what it does to qryParametros: the row is read again, so the folder below is the
    // current one.
    const Parameters unused = loadParameters();
    (void)unused;
    const platform::Field *f = qryParametros->FindField(QStringLiteral("fotos"));
    return f ? f->AsString().trimmed() : QString();
}

void TfrmCustos::showPhoto()
{
    // Both pictures are emptied first, so a product without a photo doesn't show the one before
    // it. The show is needed because showChosenPhoto may have hidden the picture.
    Image4->clear();
    Image5->clear();
    Image4->show();
    if (!tblCadProd->Active())
        return;
    const auto name = productrules::photoFileName(
        tblCadProd->FieldByName(QStringLiteral("Referencia")).AsString());
    qryCadparametros->Reopen();
    const QString folder =
        qryCadparametros->IsEmpty()
            ? QString()
            : qryCadparametros->FieldByName(QStringLiteral("fotos")).AsString().trimmed();
    // No photo is looked for when the reference gives no file name or no folder is set; a bare
    // file name would be sought in the program's current folder.
    if (!name || folder.isEmpty())
        return;
    const QString path = QDir(platform::windowsPath(folder)).filePath(*name);
    if (QFile::exists(path)) {
        const QPixmap picture(path);
        Image4->setPixmap(picture);
        Image5->setPixmap(picture);
    }
}

void TfrmCustos::showChosenPhoto(const QString &fileName)
{
    // The photo just chosen shows on the configuration page only.
    const QString folder = photoFolder();
    const QString path = fileName.isEmpty() || folder.isEmpty()
                             ? QString()
                             : QDir(platform::windowsPath(folder)).filePath(fileName);
    // A file that can't be found hides the picture, so the previous photo isn't taken for the one
    // just chosen.
    if (path.isEmpty() || !QFile::exists(path)) {
        Image4->hide();
        return;
    }
    Image4->setPixmap(QPixmap(path));
    Image4->show();
}

// Leaving a product with changes not saved yet asks first: Yes saves it (a
// refused save keeps it on screen), No drops the changes, Cancel stays.
bool TfrmCustos::leaveProduct()
{
    if (!editing())
        return true;
    const auto answer = productrecord::askToSaveChanges(this);
    if (answer == platform::Button::Yes) {
        btnSalvarClick();
        // btnSalvarClick returns nothing, so the state tells how it ended: still editing means the
        // save was refused or a search was opened.
        return !editing();
    }
    if (answer == platform::Button::No) {
        btnCancelarClick();
        return true;
    }
    return false;
}

void TfrmCustos::BitBtn1Click()
{
    const QString typed = edtRefConf->text().trimmed();
    // An empty search leaves the product on screen and only closes its price fields.
    if (typed.isEmpty()) {
        lockPriceFields();
        return;
    }
    // Asked before anything is read, because the find reuses the dataset that holds the unsaved
    // typing.
    if (!leaveProduct())
        return;
    // The listing page follows the find: the products of that reference, none
    // when it is unknown.
    productlisting::open(*qryProd, productlisting::exactReference(typed));
    // An unknown reference keeps the product shown.
    const bool found = showProduct([&] {
        bindProduct(QVariant(), typed);
        if (!tblCadProd->ReopenIfFound())
            return false;
        // The products stepped through share the prefix of the product found,
        // as stored, not of the text typed. Most finds are followed by another
        // find, so they are read when the user first steps.
        qryAcha->Close();
        // Only the reference and the code are kept. navigable already opens the step buttons for
        // them, and readNavigationSet turns them into the list at the first step.
        m_pendingPrefix =
            PendingPrefix{tblCadProd->FieldByName(QStringLiteral("Referencia")).AsString(),
                          tblCadProd->FieldByName(QStringLiteral("codprod")).value()};
        return true;
    });
    if (!found)
        warn(QStringLiteral("Item não encontrado!"), this);
}

bool TfrmCustos::releaseForPriceChange()
{
    // False means the user chose to stay with the product or its save was refused; it is still
    // open then, and the caller shouldn't go on.
    if (!leaveProduct())
        return false;
    // The code is kept before the dataset is closed, because showAfterPriceChange may need it to
    // bring the same product back.
    if (tblCadProd->Active() && !tblCadProd->IsEmpty())
        m_releasedProduct = tblCadProd->FieldByName(QStringLiteral("codprod")).value();
    tblCadProd->Close();
    return true;
}

void TfrmCustos::showAfterPriceChange()
{
    // A product being edited meanwhile isn't replaced; its typing counts for more than showing the
    // new prices.
    if (editing())
        return;
    QVariant shown = m_releasedProduct;
    m_releasedProduct.clear();
    // A product opened in the meantime takes the place of the one remembered.
    if (tblCadProd->Active() && !tblCadProd->IsEmpty())
        shown = tblCadProd->FieldByName(QStringLiteral("codprod")).value();
    tblCadProd->Close();
    // The reference in the search field goes first and runs a whole find, with the listing and the
    // steps; the remembered code is used only when that field is empty.
    if (!edtRefConf->text().trimmed().isEmpty())
        BitBtn1Click();
    else if (shown.isValid() && !shown.isNull())
        openProduct(shown);
}

bool TfrmCustos::navigable() const
{
    return m_pendingPrefix || qryAcha->Active();
}

void TfrmCustos::readNavigationSet()
{
    if (!m_pendingPrefix)
        return;
    // The pending prefix is cleared as it is taken, so the list is read once and later steps use
    // the open set.
    const PendingPrefix pending = *std::exchange(m_pendingPrefix, std::nullopt);
    productrecord::openPrefix(*qryAcha, pending.reference, pending.code);
}

void TfrmCustos::navigate(int step)
{
    lockPriceFields();
    // The list is read before the check below, since after a find it is still closed and the step
    // would otherwise end there.
    readNavigationSet();
    if (!qryAcha->Active() || qryAcha->IsEmpty())
        return;
    // Asked before moving, so a user who stays keeps both the product and its place in the list.
    if (!leaveProduct())
        return;
    productrecord::moveInPrefix(*qryAcha, step);
    openProduct(qryAcha->FieldByName(QStringLiteral("codprod")).value());
}

void TfrmCustos::btnNovoClick()
{
    qrySecao->Close();
    qryFornec->Close();
    qryNCM->Close();
    // Only a product being shown is remembered, and btnCancelarClick brings it back if the new one
    // is given up. Without one, an invalid value is kept and nothing is reopened.
    m_shownBeforeNew = tblCadProd->Active() && !tblCadProd->IsEmpty() &&
                               tblCadProd->State() == DatasetState::Browse
                           ? tblCadProd->FieldByName(QStringLiteral("codprod")).value()
                           : QVariant();
    // Stays set until the save, a cancel, an edit or a deletion. The save uses it to know that the
    // list of products to step through must be read again.
    m_newProduct = true;
    m_proposedReference.clear();
    edtReferencia->setReadOnly(false);
    // For a new product the section comes first, because leaving it brings the reference, the unit
    // and the margins. btnAlterarClick starts at the description and puts the section last.
    setPanelTabOrder({edtSecao, btnProcuraDepartamentoProduto, edtDescricao, edtPeso, cbUNVenda,
                      edtReferencia, btnReferencia, edtCodFornec, btnProcFornec, cbDollar});
    pages->setCurrentWidget(m_configPage);
    // The dataset is opened on no row before the insert, so the new row is the only one in it and
    // no former product stands behind it.
    tblCadProd->Close();
    bindProduct(QVariant(), {});
    tblCadProd->Open();
    tblCadProd->Insert();
    const Parameters params = loadParameters();
    Query &q = *tblCadProd;
    // Each default goes straight into the row. The change of a single field doesn't redraw the
    // window, so one dataChanged after them is enough.
    auto set = [&](const char *name, const QVariant &value) {
        q.FieldByName(QString::fromLatin1(name)).setValue(value);
    };
    set("codsecao", 0);
    set("codfornec", 0);
    set("und", QStringLiteral("UN"));
    set("dtcadastro", platform::ServerClock::today()); // shown, never typed
    set("revenda", QStringLiteral("S"));
    set("materiaprima", QStringLiteral("N"));
    set("TipoFracionamento", QStringLiteral("INTEIRO"));
    set("vendaemouro", QStringLiteral("S"));
    set("PrecoDolar", QStringLiteral("N"));
    for (const char *f : {"foradelinha", "ProducPropria", "Calcados", "acessorio", "Promocional",
                          "OfertaBruto", "OfertaFolheado", "OfertaKit", "CotrolIBAMA"})
        set(f, QStringLiteral("N"));
    set("TabPreco", QStringLiteral("S"));
    set("Situacao", QStringLiteral("DISPONIVEL"));
    for (const char *f : {"qtestoque", "quota", "estoqueminimo", "estoqueideal", "pcompra",
                          "pcusto", "punit", "folheacao", "PRCUSTOBRUTO", "MARGELUCROBRUTO",
                          "percomis", "comissao", "percustoop", "iss", "CodProdBalanca"})
        set(f, 0);
    set("QtEmbCompra", 1);
    set("PrazoFonecEntrega", 15);
    set("FrequenciaCompra", 90);
    // These three stay null when the company has no such margin, while the plain defaults above
    // store a 0.
    setMoney(q, QStringLiteral("perlucro"), params.accessoryMargin);
    setMoney(q, QStringLiteral("perlucrofl"), params.platedMargin);
    setMoney(q, QStringLiteral("MarkupKit"), params.kitMarkup);
    set("NomenclaturaMercosul", QStringLiteral("74191000"));
    set("importado", QStringLiteral("N"));
    set("cst", QStringLiteral("60"));
    set("NatReceita", 999);
    set("UndMedDIEF", QStringLiteral("08"));
    set("UndMedCENFOP", QStringLiteral("29"));
    set("KXnSerie", QStringLiteral("01"));
    set("KXcilin", QStringLiteral("00"));
    set("KXpot", QStringLiteral("00"));
    set("KXcCor", QStringLiteral("01"));
    set("KXxCor", QStringLiteral("AMARELA"));
    set("KXcCorDENATRAN", QStringLiteral("01"));

    qryParamGerais->Close();
    qryParamGerais->Open();
    // Comes after the fixed defaults and replaces some of them: the cst of 60 holds only when
    // there is no general parameters row.
    if (!qryParamGerais->IsEmpty()) {
        auto copy = [&](const char *to, const char *from) {
            set(to, qryParamGerais->FieldByName(QString::fromLatin1(from)).value());
        };
        copy("cst", "CST");
        copy("cstEnt", "cstEnt");
        copy("CSTIPIEnt", "CSTIPIEnt");
        copy("CSTIPISai", "CSTIPISai");
        // The general parameters keep one code for PIS and COFINS together, so each of the two is
        // copied into a pair of columns.
        copy("CSTPisEnt", "CSTPisCofinsEnt");
        copy("CSTCofinsEnt", "CSTPisCofinsEnt");
        copy("CSTPisSai", "CSTPisCofinsSai");
        copy("CSTCofinsSai", "CSTPisCofinsSai");
        copy("TributECF", "TributECF");
        copy("CFOPVenda", "CFOPVendaProd");
        copy("CFOPVendaPDV", "CFOPVendaPDV");
        copy("CFOPEntrada", "CFOPCompraProd");
    }
    dataChanged();
    // The field was opened by the dataChanged just before; a disabled field wouldn't take the
    // focus.
    edtSecao->setFocus();
}

void TfrmCustos::edtSecaoExit()
{
    const QString code = DigitsOnly(edtSecao->text());
    qrySecao->Close();
    qrySecao->bind(QStringLiteral("codsecao"), code.toLongLong());
    qrySecao->Open();
    // An unknown section changes nothing in the product. The search opens, and a pick there runs
    // this method again with the new code.
    if (qrySecao->IsEmpty()) {
        openPickSearch(true);
        return;
    }
    Query &q = *tblCadProd;
    // The section decides the kind and whether the product is sold in gold. Anything in the
    // section other than C and S falls to M and N, so the two columns get one of their known
    // letters.
    q.FieldByName(QStringLiteral("cormiudeza"))
        .setValue(qrySecao->FieldByName(QStringLiteral("cormiudeza")).AsString() == u"C"
                      ? QStringLiteral("C")
                      : QStringLiteral("M"));
    q.FieldByName(QStringLiteral("vendaemouro"))
        .setValue(qrySecao->FieldByName(QStringLiteral("vendaemouro")).AsString() == u"S"
                      ? QStringLiteral("S")
                      : QStringLiteral("N"));
    // An existing product keeps the margins it was priced with while its
    // section stays the one whose margins it holds: tabbing through the field
    // moves nothing, but every change of section, back included, brings the
    // new section's margins.
    const bool inserting = q.State() == DatasetState::Insert;
    const Parameters params = loadParameters();
    // With margins of section 3 applied, leaving the field at 3 changes nothing; 5 brings the
    // margins of 5 and is remembered, and going back to 3 then brings those of 3. A new product
    // takes them on each pass.
    if (inserting || code.toLongLong() != m_sectionApplied.toLongLong()) {
        const auto margins = priceformation::marginsForSection(
            qrySecao->FieldByName(QStringLiteral("secao")).AsString(), params);
        setMoney(q, QStringLiteral("perlucro"), margins.accessoryMargin);
        q.FieldByName(QStringLiteral("MARGELUCROBRUTO")).setValue(margins.grossMargin);
        m_sectionApplied = code.toLongLong();
    }
    enablePriceFields();
    if (inserting) {
        // Proposes a reference from the section's abbreviation, after asking. It is done before
        // the unit, which is PAR for section 1 and UND for any other.
        btnReferenciaClick();
        q.FieldByName(QStringLiteral("und"))
            .setValue(code.toLongLong() == 1 ? QStringLiteral("PAR") : QStringLiteral("UND"));
    }
    // Repeated because a new product may only now have a reference, and the reference decides
    // which price fields open.
    enablePriceFields();
}

void TfrmCustos::edtCodFornecExit()
{
    edtCodFornec->setStyleSheet(QString());
    if (!tblCadProd->Active())
        return;
    qryFornec->Close();
    qryFornec->bind(QStringLiteral("codfornec"), DigitsOnly(edtCodFornec->text()).toLongLong());
    qryFornec->Open();
    // The code stays in the product even when no supplier has it; the save checks it again and
    // opens the same search.
    if (qryFornec->IsEmpty())
        openPickSearch(false);
}

void TfrmCustos::ApplyPisCofinsRates(const QString &code)
{
    if (!editing())
        return;
    Query &q = *tblCadProd;
    // Both taxes get the same code, so choosing in either list moves the other as well.
    q.FieldByName(QStringLiteral("CSTPisSai")).setValue(code);
    q.FieldByName(QStringLiteral("CSTCofinsSai")).setValue(code);
    loadParameters();
    static const QStringList free = {QStringLiteral("06"), QStringLiteral("07"),
                                     QStringLiteral("08"), QStringLiteral("09"),
                                     QStringLiteral("49")};
    static const QStringList taxed = {QStringLiteral("01"), QStringLiteral("02"),
                                      QStringLiteral("03"), QStringLiteral("04"),
                                      QStringLiteral("05")};
    // The code 06 sets both rates to 0, and 01 takes them from the parameters, PercCofins for
    // percofins and PercPis for percdebpiscofins. A code in neither list leaves the rates
    // untouched.
    if (free.contains(code)) {
        q.FieldByName(QStringLiteral("percofins")).setValue(0);
        q.FieldByName(QStringLiteral("percdebpiscofins")).setValue(0);
    } else if (taxed.contains(code)) {
        setMoney(q, QStringLiteral("percofins"),
                 optionalMoney(*qryParametros, QStringLiteral("PercCofins")));
        setMoney(q, QStringLiteral("percdebpiscofins"),
                 optionalMoney(*qryParametros, QStringLiteral("PercPis")));
    }
}

void TfrmCustos::btnReferenciaClick()
{
    if (!editing()) {
        warn(QStringLiteral("O cadastro não está em modo de edição ou inserção"), this);
        return;
    }
    if (!ask(QStringLiteral("Deseja Gerar uma Nova Referencia?"), this))
        return;
    const QString abbreviation =
        qrySecao->Active() && !qrySecao->IsEmpty()
            ? qrySecao->FieldByName(QStringLiteral("abreviacao")).AsString().trimmed()
            : QString();
    // Without an open section or an abbreviation there is no prefix to number within, so nothing
    // is proposed.
    if (abbreviation.isEmpty())
        return;
    qryReferencia->Close();
    qryReferencia->bind(QStringLiteral("prefixo"), platform::likePrefix(abbreviation));
    qryReferencia->Open();
    const QString highest = qryReferencia->fieldAt(0).AsString();
    // The proposal is also remembered apart from the row. At the save, keepProposedReferenceFree
    // compares the two to tell a proposed reference from one typed by hand.
    if (const auto next = productrules::nextReference(abbreviation, highest)) {
        tblCadProd->FieldByName(QStringLiteral("Referencia")).setValue(*next);
        m_proposedReference = *next;
    }
    const platform::Field &layer = tblCadProd->FieldByName(QStringLiteral("camada"));
    // A layer already filled in is kept; only a missing or zero one takes the section's.
    if (layer.IsNull() || layer.AsMoney().isZero())
        tblCadProd->FieldByName(QStringLiteral("camada"))
            .setValue(qrySecao->FieldByName(QStringLiteral("camada")).value());
    enablePriceFields();
}

void TfrmCustos::keepProposedReferenceFree(Query &product)
{
    // Two workstations typing products of one section are proposed the same
    // reference: the save that comes second, under the lock, takes the next
    // one. A reference typed by hand is the clerk's own.
    platform::Field &reference = product.FieldByName(QStringLiteral("Referencia"));
    if (m_proposedReference.isEmpty() || reference.AsString().trimmed() != m_proposedReference)
        return;
    // The product's own code goes along with the reference proposed, so the look for other holders
    // can tell this product's row from theirs.
    const auto next = productrecord::nextFreeReference(
        product.connection(), m_proposedReference,
        product.FieldByName(QStringLiteral("codprod")).value());
    if (!next)
        return;
    // Only the first reference lost is kept for the notice. If a later attempt moves on again, the
    // message still names the one the clerk saw on screen.
    if (m_proposedTaken.isEmpty())
        m_proposedTaken = m_proposedReference;
    // Updated with the column, so a save that fails and is tried again still recognises the
    // reference as a proposed one.
    m_proposedReference = *next;
    reference.setValue(*next);
}

bool TfrmCustos::writePriceHistory(Query &product)
{
    const platform::Field &code = product.FieldByName(QStringLiteral("codprod"));
    if (code.IsNull())
        return true; // a new product has no prices to remember yet
    // The prices as stored come from the row the save has just locked: the
    // row is read once per save.
    auto same = [&](const char *name) {
        // Compares the text stored in the database with the text about to be saved, column by
        // column.
        const QString n = QString::fromLatin1(name);
        return product.StoredText(n) == product.FieldByName(n).AsString();
    };
    // One changed figure of the three is enough for an entry; a save that changes only other
    // columns adds none.
    if (same("pcompra") && same("PRBRUTO") && same("punit"))
        return true;
    const Family family = priceformation::familyOf(
        product.FieldByName(QStringLiteral("Referencia")).AsString());
    // Only pieces and accessories have columns in the history, so a service or a product of no
    // known family is left out.
    if (family != Family::Piece && family != Family::Accessory)
        return true;
    Query insert(nullptr, product.connection());
    insert.setSql(text(family == Family::Piece ? kPieceHistory : kAccessoryHistory));
    // The prices written are the stored ones: when punit goes from 10 to 12 on an accessory, the
    // entry holds 10. The new price is found in the product itself. A piece logs its gross price,
    // an accessory its unit price.
    insert.bind(QStringLiteral("compra"), product.StoredValue(QStringLiteral("pcompra")));
    insert.bind(QStringLiteral("preco"),
                product.StoredValue(family == Family::Piece ? QStringLiteral("PRBRUTO")
                                                            : QStringLiteral("punit")));
    insert.bind(QStringLiteral("codusur"), CurrentUserCode.toInt());
    insert.bind(QStringLiteral("usuario"), CurrentLogin);
    insert.bind(QStringLiteral("codprod"), code.value());
    insert.ExecSQL();
    // The entries shown belong to this product, so the open list is read again to include the new
    // one.
    if (qryAlteracoes->Active())
        qryAlteracoes->Refresh();
    return true;
}

void TfrmCustos::drawBarcode()
{
    const QString barcode = productrecord::drawBarcode(tblCadProd->connection());
    // No barcode drawn means nothing changes, and the product isn't put into editing either.
    if (barcode.isEmpty())
        return;
    if (!editing())
        tblCadProd->Edit();
    tblCadProd->FieldByName(QStringLiteral("ean13")).setValue(barcode);
}

void TfrmCustos::btnGerarClick()
{
    // A new product gets its barcode from the save, which draws one when the column is blank.
    if (m_newProduct || !editing())
        return;
    drawBarcode();
    const QString barcode = tblCadProd->FieldByName(QStringLiteral("ean13")).AsString();
    Query check(nullptr, tblCadProd->connection());
    check.setSql(text(kBarcodeInUse));
    check.bind(QStringLiteral("barras"), barcode);
    // The product's own code is excluded, so its own entries don't count as another's.
    check.bind(QStringLiteral("codprod"),
               tblCadProd->FieldByName(QStringLiteral("codprod")).AsInteger());
    check.Open();
    if (!check.IsEmpty()) {
        warn(QStringLiteral("Já existe esse Código de Barras para outro produto."), this);
        // The barcode found in use is replaced by this text. It isn't blank, so the save doesn't
        // draw another one.
        tblCadProd->FieldByName(QStringLiteral("ean13")).setValue(QStringLiteral("SEM GTIN"));
    }
}

// Refused over a row shown beside the product (the parameters row whose
// barcode counter the save takes, with the gold value the window shows),
// those rows are shown as they now are, as the product itself is read again
// under the typing, so that the same Save then goes through over what the
// window shows.
void TfrmCustos::btnSalvarClick()
{
    // Gives what more the window found changed in the product.
    const auto showRowsBesideAsNow = [this](const platform::DatabaseError &error) -> QString {
        // Any other database error gives an empty text here and changes nothing on screen.
        if (!rowrefusal::changedMeanwhile(error))
            return {};
        // Only what is open is read again; a query that was closed stays closed.
        for (Query *shown : {qryParametros, qryCadparametros, qryParamGerais, qrySecao, qryFornec}) {
            if (shown->Active())
                shown->Refresh();
        }
        // The product too, when that refusal came before its own comparison.
        const QString product = tblCadProd->readAgainTellingChanges();
        dataChanged();
        return product;
    };
    // The button can be pressed by code too, as leaveProduct does, so the state is checked here
    // and not left to the button.
    if (!editing())
        return;
    Query &q = *tblCadProd;
    // The section is checked twice, as text and as column, because the two can differ while a code
    // is half typed. The supplier has only to be not null; a 0 is dealt with below.
    const bool missing = q.FieldByName(QStringLiteral("descricao")).AsString().trimmed().isEmpty()
                         || edtSecao->text().trimmed().isEmpty()
                         || q.FieldByName(QStringLiteral("codsecao")).IsNull()
                         || q.FieldByName(QStringLiteral("codfornec")).IsNull();
    if (missing) {
        edtDescricao->setStyleSheet(QStringLiteral("background: aqua"));
        edtSecao->setStyleSheet(QStringLiteral("background: aqua"));
        warn(QStringLiteral("Por favor, verifique os campos DESCRIÇÃO e GRUPO"), this);
        return;
    }
    edtDescricao->setStyleSheet(QString());
    edtSecao->setStyleSheet(QString());
    // A section or supplier code its field's step did not find is not
    // stored: its list opens again. "0" names no supplier.
    for (const bool section : {true, false}) {
        const QString column = section ? QStringLiteral("codsecao") : QStringLiteral("codfornec");
        const QString code = q.FieldByName(column).AsString().trimmed();
        if (!section && code == u"0")
            continue;
        Query &found = section ? *qrySecao : *qryFornec;
        found.Close();
        // The parameter in both statements has the name of the product's column, so one string
        // both reads the code and binds it.
        found.bind(column, q.FieldByName(column).value());
        found.Open();
        if (found.IsEmpty()) {
            openPickSearch(section);
            return;
        }
    }
    // A product found that takes another reference leaves the products
    // stepped through from where it stood in them.
    if (m_pendingPrefix && !m_newProduct &&
        q.FieldByName(QStringLiteral("Referencia")).AsString() != m_pendingPrefix->reference)
        readNavigationSet();
    // The weight shown and a price that is still empty go into this product's
    // own row with the post, never into other products of the same reference.
    if (q.FieldByName(QStringLiteral("peso")).IsNull())
        q.FieldByName(QStringLiteral("peso")).setValue(1);
    // An empty price is stored as 0, so the row never goes in with a null punit from here.
    if (q.FieldByName(QStringLiteral("punit")).IsNull())
        q.FieldByName(QStringLiteral("punit")).setValue(0);
    if (q.FieldByName(QStringLiteral("ean13")).AsString().trimmed().isEmpty()) {
        try {
            drawBarcode();
        } catch (const platform::DatabaseError &error) {
            // Only a row changed meanwhile is answered here, by showing it as it now is; any other
            // database error goes on to the caller.
            if (!rowrefusal::changedMeanwhile(error))
                throw;
            // Told once, with all the window now shows changed.
            QString words = error.message();
            if (const QString product = showRowsBesideAsNow(error); !product.isEmpty())
                words += u' ' + product;
            warn(words + QStringLiteral(" A tela já mostra o produto como está agora, com o que foi digitado."), this);
            return;
        }
    }
    // Stays false when Post throws, so a refusal by return value and one by exception meet in the
    // same check below.
    bool posted = false;
    // Cleared just before Post, whose hook fills it, so the notice afterwards speaks of this save
    // only.
    m_proposedTaken.clear();
    try {
        // Holds back the redraws the state changes of Post would cause. Both ways out below call
        // dataChanged themselves.
        const QScopedValueRollback saving(m_readingProduct, true);
        posted = q.Post();
    } catch (const platform::DatabaseError &error) {
        // the error box has been shown; the product stays in editing (its
        // own refusal has read it again under the typing)
        showRowsBesideAsNow(error);
    }
    if (!posted) {
        dataChanged();
        return;
    }
    if (!m_proposedTaken.isEmpty())
        inform(productrecord::referenceTakenNotice(m_proposedTaken,
                                                   q.FieldByName(QStringLiteral("Referencia")).AsString()),
               this);
    m_proposedReference.clear();
    m_proposedTaken.clear();
    // The navigation set holds references and keys: only a new product or a
    // new reference changes it.
    const QString reference = q.FieldByName(QStringLiteral("Referencia")).AsString();
    // Read after the save, since a new product has no code before it.
    const QVariant code = q.FieldByName(QStringLiteral("codprod")).value();
    if (m_pendingPrefix && m_newProduct) {
        // Read now that it holds the new product; one of another prefix
        // leaves the steps where the product found stood.
        const PendingPrefix pending = *std::exchange(m_pendingPrefix, std::nullopt);
        productrecord::openPrefix(*qryAcha, pending.reference, code);
        // The new product may belong to another prefix and so be missing from the list just read;
        // the list then goes back to the product found before it.
        if (qryAcha->Active() && !qryAcha->IsEmpty() &&
            qryAcha->FieldByName(QStringLiteral("codprod")).value() != code)
            qryAcha->Locate(QStringLiteral("codprod"), pending.code);
    } else if (qryAcha->Active()) {
        // The product saved is most often the one the navigation set stands on.
        const bool standsOn =
            !qryAcha->IsEmpty() && qryAcha->FieldByName(QStringLiteral("codprod")).value() == code;
        // The list is read again only when it can have changed: a new product, one it doesn't
        // hold, or another reference. The Locate inside the condition also moves the list to the
        // product, so nothing more is needed when its reference still agrees.
        if (m_newProduct || !(standsOn || qryAcha->Locate(QStringLiteral("codprod"), code)) ||
            qryAcha->FieldByName(QStringLiteral("Referencia")).AsString() != reference) {
            qryAcha->Refresh();
            qryAcha->Locate(QStringLiteral("codprod"), code);
        }
    }
    // Cleared only now, because the two branches above still ask whether the product was new.
    m_newProduct = false;
    // The margins now stored are taken as those of this section, so the next pass through the
    // section field changes nothing.
    m_sectionApplied = q.FieldByName(QStringLiteral("codsecao")).value();
    dataChanged();
    lockPriceFields();
}

void TfrmCustos::btnAlterarClick()
{
    if (!tblCadProd->Active() || tblCadProd->IsEmpty())
        return;
    m_newProduct = false;
    // A reference proposed earlier belongs to another product; left set, it could be taken for
    // this one's at the save.
    m_proposedReference.clear();
    setPanelTabOrder({edtDescricao, edtPeso, cbUNVenda, edtCodFornec, btnProcFornec, cbDollar,
                      cbVendaOuro, cbProducPropria, cbForaDeLinha, edtSecao,
                      btnProcuraDepartamentoProduto});
    // A product without a supplier was shown with the code 0; editing it
    // keeps what was shown, so the save does not ask for a supplier.
    const bool shownAsZero = edtCodFornec->text().trimmed() == u"0";
    {
        // The form follows the new state once, below.
        const QScopedValueRollback starting(m_readingProduct, true);
        tblCadProd->Edit();
    }
    platform::Field &supplier = tblCadProd->FieldByName(QStringLiteral("codfornec"));
    if (supplier.IsNull() && shownAsZero)
        supplier.setValue(0);
    dataChanged();
    edtDescricao->setFocus();
}

void TfrmCustos::btnCancelarClick()
{
    // Taken before the cancel, after which the state no longer tells that a new product was being
    // typed.
    const bool newGivenUp = tblCadProd->Active() && tblCadProd->State() == DatasetState::Insert;
    tblCadProd->Cancel();
    m_newProduct = false;
    m_proposedReference.clear();
    // The new product given up, the product shown before it comes back.
    if (newGivenUp && m_shownBeforeNew.isValid())
        openProduct(std::exchange(m_shownBeforeNew, QVariant()));
    // The margins given up went with the edit: the product holds those of its
    // stored section again.
    if (tblCadProd->Active())
        m_sectionApplied = tblCadProd->FieldByName(QStringLiteral("codsecao")).value();
    // Giving up a new product with none shown before leaves an empty set. Closing it puts the
    // window in its inactive state instead of showing a blank row.
    if (tblCadProd->IsEmpty())
        tblCadProd->Close();
    dataChanged();
}

void TfrmCustos::btnExcluirClick()
{
    if (!tblCadProd->Active() || tblCadProd->IsEmpty())
        return;
    if (!ask(QStringLiteral("Tem certeza de que quer excluir esse produto?"), this)) {
        // Saying no also gives up any typing in progress, and the product is then closed below.
        tblCadProd->Cancel();
        inform(QStringLiteral("Processo abortado com sucesso."), this);
    } else {
        // The steps go on from where the product deleted stood.
        readNavigationSet();
        QString refused;
        try {
            // The product is handed over as the window shows it, so a row changed meanwhile raises
            // RowChanged and isn't deleted unseen. An empty text means it was deleted; otherwise
            // it says why not.
            refused = productrecord::deleteUnlessInUse(tblCadProd->connection(),
                                                         productrecord::shownProduct(*tblCadProd));
        } catch (const platform::sql::RowChanged &changed) {
            // Shown as it now is, the clerk to choose again: a product being
            // edited is read again under what was typed (a Refresh would
            // post the typing or give it up), so that the same press then
            // acts on the product the window shows.
            if (editing())
                tblCadProd->readAgainTellingChanges();
            else
                tblCadProd->Refresh();
            dataChanged();
            warn(changed.message(), this);
            return;
        }
        if (!refused.isEmpty()) {
            warn(refused, this);
            // Stays closed until the next dataChanged, so the same refused deletion isn't asked
            // for again on this product.
            btnExcluir->setEnabled(false);
            return;
        }
        inform(QStringLiteral("Produto excluído com sucesso."), this);
    }
    // Reached after a deletion and after a "no" alike, so in both cases the window ends without a
    // product.
    tblCadProd->Close();
    m_newProduct = false;
    dataChanged();
}

void TfrmCustos::setPanelTabOrder(const QList<QWidget *> &order)
{
    // Links each widget to the next: A, B, C becomes A to B and B to C. Fewer than two widgets
    // link nothing.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TfrmCustos::btnSairClick()
{
    // Closed before the window, so no product is left open behind it.
    tblCadProd->Close();
    close();
}

void TfrmCustos::btnFotoClick()
{
    if (!editing())
        return;
    // The photo is copied into the company's folder under a name derived from the reference. No
    // value means that nothing was copied, and the product keeps the photo it had.
    const auto stored = productrecord::copyPhoto(
        this, tblCadProd->FieldByName(QStringLiteral("Referencia")).AsString(), photoFolder(),
        choosePhotoFile);
    if (!stored)
        return;
    tblCadProd->FieldByName(QStringLiteral("foto")).setValue(*stored);
    // Shown from the folder it was copied to and not from where it was chosen, so the picture
    // proves that the copy can be found.
    showChosenPhoto(*stored);
}
