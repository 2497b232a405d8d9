/*
 * Lists the products that match a typed text and shows the picture of the current one. Edit1Change
 * is the centre: it rebuilds the whole statement from the fragments below, the chosen filter and
 * the check boxes, then reopens the query behind the grid. Typing, changing the filter and picking
 * a section lead there, while picking a department only reloads the sections. While a picture is
 * shown, the grid and the edit are disabled until the picture is clicked.
 */
#include "app/tools/tfrmconsultaprodutos.h"
#include "app/parameters.h"

#include "app/actionlist.h"
#include "app/charcase.h"
#include "app/tfrmpincipal.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/numbers/format.h"
#include "platform/settings.h"
#include "app/windownames.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Products without a supplier or a section never show; neither deleted
// products, raw materials nor products outside the price table.
constexpr auto kProductsHead = R"(
select cadprod.referencia, cadprod.aplicacao, cadprod.codprod, cadprod.descricao,
       cadprod.qtestoque, cadprod.punit, cadprod.codfabricante, cadsecao.secao,
       cadprod.ean13, cadprod.codfornec, cadfornec.fantasia, cadfornec.fornecedor, cadprod.vlmenorpreco
from cadprod, cadfornec, cadsecao
where cadsecao.codsecao = cadprod.codsecao
)";
// This and the two optional fragments start with "and", so they can only follow the where clause
// of the head. The order clause has to come last.
constexpr auto kProductsTail = R"(
  and cadprod.excluido = 'N'
  and cadprod.materiaprima = 'N'
  and cadprod.codfornec = cadfornec.codfornec
  and cadprod.TabPreco = 'S'
)";
// Different from zero, not greater than zero: products with negative stock stay in the list.
constexpr auto kInStock = "  and cadprod.qtestoque <> 0\n";
constexpr auto kOfSection = "  and cadprod.codsecao = :codsecao\n";
constexpr auto kOrder = "order by cadprod.descricao";

constexpr auto kDepartments = "select * from caddepartamento order by departamento";
constexpr auto kSections = "select * from cadsecao order by secao";
constexpr auto kSectionsOfDepartment = R"(
select *
from cadsecao
where coddepto = :coddepto
order by secao)";
// Reads the product's full row, because the list's own statement does not select the foto column.
constexpr auto kProduct = "select * from cadprod where codprod = :codprod";

// One search filter: the text of its radio button, the prompt shown above the edit, and the SQL
// condition with its :texto placeholder.
struct FilterDef
{
    const char *caption;
    const char *prompt;
    const char *condition;
    bool contains; // else begins with
};

// The index of an entry is the id of its radio button, so the order must match enum Filtro. Typing
// 789 under "Cód. Interno" finds codes that begin with 789; under "Cód. Barras" it finds them with
// 789 anywhere.
const FilterDef kFilters[] = {
    {"Descrição",
     "Digite a Descrição do Produto desejado:", "  and cadprod.descricao like :texto\n", false},
    {"Cód. Interno",
     "Digite o Código Inteno do Produto desejado:", "  and cadprod.codprod like :texto\n", false},
    {"Cód. Fabricante", "Digite o Código do Fabricante do Produto desejado:",
     "  and cadprod.codfabricante like :texto\n", false},
    {"Cód. Barras",
     "Digite o Código de Barras do Produto desejado:", "  and cadprod.ean13 like :texto\n", true},
    {"Referência",
     "Digite a Referência do Produto desejado:", "  and cadprod.referencia like :texto\n", true},
    {"Aplicação",
     "Digite a Aplicação do Produto desejado:", "  and cadprod.aplicacao like :texto\n", true},
};

// Field names are plain ASCII, but captions carry accents and must be read as UTF-8; read as
// Latin-1, "Código" would show two wrong characters in place of its "ó".
platform::GridColumn column(const char *field, const char *caption, int width,
                            const QString &format = {})
{
    platform::GridColumn c;
    c.field = QString::fromLatin1(field);
    c.caption = QString::fromUtf8(caption);
    c.width = width;
    c.format = format;
    return c;
}

} // namespace

// The handlers are connected before FormCreate, which needs every control in place because it
// fills the combos and makes the first listing.
TfrmConsultaProdutos::TfrmConsultaProdutos(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmConsultaProdutos"));
    setWindowTitle(QStringLiteral("Consulta de Produtos"));
    createControls();
    layoutControls();
    connectControls();
    FormCreate();
}

void TfrmConsultaProdutos::createControls()
{
    auto query = [this](const char *name, const char *sql) {
        return dataset(QString::fromLatin1(name), QString::fromUtf8(sql));
    };
    // The head alone is only a starting text: Edit1Change replaces it before the query is first
    // opened.
    qryProdutos = query("qryProdutos", kProductsHead);
    qryProdutos->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    qryDepto = query("qryDepto", kDepartments);
    qryDepto->setShownRows(QStringLiteral("caddepartamento"), QStringLiteral("coddepto"));
    qrySecao = query("qrySecao", kSections);
    qrySecao->setShownRows(QStringLiteral("cadsecao"), QStringLiteral("codsecao"));
    qryParametros = ParametersRow(this);
    qryFoto = query("qryFoto", kProduct);
    qryFoto->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));

    btnSair = new QPushButton(QStringLiteral("Sair"), Panel1);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnSair->setIcon(Imagens(6));
    Label1 = new QLabel(QStringLiteral("Digite a descrição do Produto desejado:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    setCharCase(Edit1, CharCase::Upper);
    CheckBox1 = new QCheckBox(QStringLiteral("Somente Produtos com Estoque"), Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    DBLookupComboBox1 = new QComboBox(Panel1);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox2 = new QComboBox(Panel1);
    DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
    CheckBox2 = new QCheckBox(QStringLiteral("Usar filtros a cima?"), Panel1);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox3 = new QCheckBox(QStringLiteral("Mostrar aplicação do produto"), Panel1);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    RadioGroup1 = new QGroupBox(QStringLiteral("Filtros:"), Panel1);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    filtros = new QButtonGroup(RadioGroup1);
    auto *grid = new QGridLayout(RadioGroup1);
    grid->setContentsMargins(4, 0, 4, 0);
    // Three buttons to a row: entry 4 lands in row 1, column 1. The id given to the button is what
    // later picks the entry in kFilters.
    for (int i = 0; i < int(std::size(kFilters)); ++i) {
        auto *radio = new QRadioButton(QString::fromUtf8(kFilters[i].caption), RadioGroup1);
        radio->setObjectName(QStringLiteral("RadioGroup1%1").arg(i));
        filtros->addButton(radio, i);
        grid->addWidget(radio, i / 3, i % 3);
    }
    lblQuantidade = new QLabel(Panel1);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));

    DBGrid1 = new platform::DBGrid(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(
        qryProdutos,
        {column("codprod", "Código", 60), column("referencia", "Referência", 80),
         column("ean13", "Cód. de Barras", 100), column("descricao", "Descrição", 280),
         column("aplicacao", "Aplicação", 280), column("qtestoque", "Qt. Estoque", 80),
         column("punit", "Preço", 80, QStringLiteral("##,##0.000")),
         column("vlmenorpreco", "Menor Preço", 80, QStringLiteral("##,##0.000")),
         column("secao", "Seção", 140), column("fantasia", "Fornecedor (Fantasia)", 200),
         column("fornecedor", "Fornecedor (Razão Social)", 300)});
    // With this policy Qt builds the right-click menu from the actions added to the widget itself.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *image = new QAction(QStringLiteral("Imagem do Produto"), DBGrid1);
    image->setObjectName(QStringLiteral("ImagemdoProduto1"));
    DBGrid1->addAction(image);
    connect(image, &QAction::triggered, this,
            [this] { platform::guarded([this] { ImagemdoProduto1Click(); }); });
    Panel1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The action belongs to the main window, and addAction does not take ownership of it. Without
    // a main window the panel simply gets no menu entry.
    if (frmPincipal)
        Panel1->addAction(frmPincipal->Action1->action(QStringLiteral("OpCalculoCustos")));

    pnlImagem = new QFrame(Panel2);
    pnlImagem->setObjectName(QStringLiteral("pnlImagem"));
    pnlImagem->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlImagem->setAutoFillBackground(true);
    lblDescricaoImagem = new QLabel(pnlImagem);
    lblDescricaoImagem->setObjectName(QStringLiteral("lblDescricaoImagem"));
    Image1 = new QLabel(pnlImagem);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The picture is stretched to the label's size, so its proportions are not kept.
    Image1->setScaledContents(true);
    // A QLabel has no clicked signal, so the click that closes the picture is caught in
    // eventFilter.
    Image1->installEventFilter(this);
    pnlImagem->hide();
}

void TfrmConsultaProdutos::layoutControls()
{
    // Opens maximised: the base's fixed size does not hold here.
    setMinimumSize(900, 560);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(1024, 700);
    setWindowState(Qt::WindowMaximized);
    Panel1->setFixedHeight(150);

    auto *header = new QGridLayout(Panel1);
    header->setContentsMargins(6, 4, 6, 4);
    header->addWidget(Label1, 0, 0, 1, 2);
    header->addWidget(Edit1, 1, 0, 1, 2);
    header->addWidget(CheckBox1, 2, 0);
    header->addWidget(CheckBox3, 2, 1);
    header->addWidget(new QLabel(QStringLiteral("Selecione o departamento desejado:"), Panel1), 0,
                      2);
    header->addWidget(DBLookupComboBox1, 1, 2);
    header->addWidget(new QLabel(QStringLiteral("Selecione a seção desejada:"), Panel1), 2, 2);
    header->addWidget(DBLookupComboBox2, 3, 2);
    header->addWidget(CheckBox2, 4, 2);
    header->addWidget(RadioGroup1, 0, 3, 3, 1);
    auto *count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("Quantidade:"), Panel1));
    count->addWidget(lblQuantidade);
    count->addStretch(1);
    header->addLayout(count, 3, 0, 1, 2);
    header->addWidget(btnSair, 0, 4, 2, 1);
    header->setColumnStretch(0, 2);

    auto *picture = new QVBoxLayout(pnlImagem);
    picture->addWidget(new QLabel(QStringLiteral("Imagem do Produto:"), pnlImagem));
    picture->addWidget(lblDescricaoImagem);
    picture->addWidget(Image1, 1);
    auto *body = new QGridLayout(Panel2);
    body->setContentsMargins(2, 2, 2, 2);
    body->addWidget(DBGrid1, 0, 0, 2, 2);
    // The panel shares the grid's upper right cell instead of having one of its own, so it covers
    // part of the grid when shown. The equal column stretches below split the width between the
    // two columns.
    body->addWidget(pnlImagem, 0, 1);
    body->setColumnStretch(0, 1);
    body->setColumnStretch(1, 1);
}

void TfrmConsultaProdutos::connectControls()
{
    // One handler serves the edit and two check boxes. Unlike clicked, textChanged also fires when
    // the code changes the text, which RadioGroup1Click relies on.
    auto list = [this] { platform::guarded([this] { Edit1Change(); }); };
    connect(Edit1, &QLineEdit::textChanged, this, list);
    connect(CheckBox1, &QCheckBox::clicked, this, list);
    connect(CheckBox2, &QCheckBox::clicked, this, list);
    // toggled, not clicked, so the column follows the box even when code changes it.
    connect(CheckBox3, &QCheckBox::toggled, this, [this] { CheckBox3Click(); });
    connect(filtros, &QButtonGroup::idClicked, this,
            [this] { platform::guarded([this] { RadioGroup1Click(); }); });
    // activated fires only for a choice made by the user. A signal for index changes would also
    // fire while fillCombo clears and refills a combo.
    connect(DBLookupComboBox1, &QComboBox::activated, this,
            [this] { platform::guarded([this] { DBLookupComboBox1CloseUp(); }); });
    connect(DBLookupComboBox2, &QComboBox::activated, this,
            [this] { platform::guarded([this] { DBLookupComboBox2CloseUp(); }); });
    connect(btnSair, &QPushButton::clicked, this, [this] { btnSairClick(); });
    // A sorted list starts again from its first row.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] {
        // The header can be clicked while the query is closed, for instance after a listing that
        // failed to open, so its state is tested first.
        platform::guarded([this] {
            if (qryProdutos->Active())
                qryProdutos->First();
        });
    });
}

void TfrmConsultaProdutos::FormCreate()
{
    platform::guarded([this] {
        // Both lists must be open before fillCombo looks up their fields and rows.
        qrySecao->Open();
        qryDepto->Open();
        fillCombo(DBLookupComboBox1, qryDepto, "coddepto", "departamento");
        fillCombo(DBLookupComboBox2, qrySecao, "codsecao", "secao");
        // setChecked does not emit idClicked, so this triggers no listing; the explicit
        // Edit1Change at the end makes the first one.
        filtros->button(Descricao)->setChecked(true);
        // Matches CheckBox3, which starts unchecked. The lowest price is hidden as well, until F5
        // shows it.
        DBGrid1->setColumnHidden(columnOf(QStringLiteral("aplicacao")), true);
        DBGrid1->setColumnHidden(columnOf(QStringLiteral("vlmenorpreco")), true);
        Edit1Change();
    });
}

// Puts the text field on display and keeps the key as item data, which the handlers later bind as
// a query parameter. The list must be open. Qt makes the first item added to an empty combo
// current, so a key is available as soon as there is one row; with no rows, currentData is an
// invalid QVariant.
void TfrmConsultaProdutos::fillCombo(QComboBox *combo, platform::Query *list, const char *key,
                                     const char *text)
{
    combo->clear();
    const platform::Field &keyField = list->FieldByName(QString::fromLatin1(key));
    const platform::Field &textField = list->FieldByName(QString::fromLatin1(text));
    for (int row = 0; row < list->RecordCount(); ++row)
        combo->addItem(list->valueAt(row, textField.index()).toString(),
                       list->valueAt(row, keyField.index()));
}

// Looks the column up by field name, ignoring case, so columns can be added or moved in the grid
// without touching the code that hides them. Gives -1 when the grid has no such field.
int TfrmConsultaProdutos::columnOf(const QString &field) const
{
    const QList<platform::GridColumn> columns = DBGrid1->datasetModel()->columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TfrmConsultaProdutos::Edit1Change()
{
    // checkedId is -1 when no button is checked; the description filter, entry 0, then applies.
    const int filtro = std::max(0, filtros->checkedId());
    const FilterDef &filter = kFilters[filtro];
    // With "Cód. Barras" chosen and both boxes checked, the statement becomes head, ean13
    // condition, tail, stock condition, section condition, order. An empty edit is no special
    // case: the condition stays in the statement.
    QString sql = QString::fromUtf8(kProductsHead) + QString::fromLatin1(filter.condition) +
                  QString::fromUtf8(kProductsTail);
    if (CheckBox1->isChecked())
        sql += QString::fromLatin1(kInStock);
    if (CheckBox2->isChecked())
        sql += QString::fromLatin1(kOfSection);
    sql += QString::fromLatin1(kOrder);
    qryProdutos->Close();
    qryProdutos->setSql(sql);
    // Every entry of kFilters contains :texto, so it is bound on each run. :codsecao is in the
    // text only when CheckBox2 is checked, which is why that test is repeated below.
    qryProdutos->bind(QStringLiteral("texto"), filter.contains
                                                   ? platform::likeContains(Edit1->text())
                                                   : platform::likePrefix(Edit1->text()));
    if (CheckBox2->isChecked())
        qryProdutos->bind(QStringLiteral("codsecao"), DBLookupComboBox2->currentData());
    qryProdutos->Open();
    // The mask asks for at least two digits, so 7 products read as 07.
    lblQuantidade->setText(platform::FormatFloat(QStringLiteral("00"), qryProdutos->RecordCount()));
}

// The text typed for the previous filter is dropped. Each branch leads to exactly one listing,
// directly or through textChanged.
void TfrmConsultaProdutos::RadioGroup1Click()
{
    const int filtro = std::max(0, filtros->checkedId());
    Label1->setText(QString::fromUtf8(kFilters[filtro].prompt));
    // Emptying the edit lists again; an edit already empty does not.
    if (Edit1->text().isEmpty())
        Edit1Change();
    else
        Edit1->clear();
}

void TfrmConsultaProdutos::DBLookupComboBox1CloseUp()
{
    if (qryDepto->IsEmpty())
        return;
    // The products are not listed again here; that waits for a section to be picked or another
    // input to change.
    qrySecao->Close();
    // This replaces the statement for all sections, and nothing in this window sets that one
    // again: from now on the combo holds the sections of one department.
    qrySecao->setSql(QString::fromLatin1(kSectionsOfDepartment));
    qrySecao->bind(QStringLiteral("coddepto"), DBLookupComboBox1->currentData());
    qrySecao->Open();
    fillCombo(DBLookupComboBox2, qrySecao, "codsecao", "secao");
}

void TfrmConsultaProdutos::DBLookupComboBox2CloseUp()
{
    // The section narrows the list only while CheckBox2 is checked; otherwise this reads the same
    // selection again.
    if (!qrySecao->IsEmpty())
        Edit1Change();
}

void TfrmConsultaProdutos::CheckBox3Click()
{
    DBGrid1->setColumnHidden(columnOf(QStringLiteral("aplicacao")), !CheckBox3->isChecked());
}

void TfrmConsultaProdutos::ImagemdoProduto1Click()
{
    if (!qryProdutos->Active() || qryProdutos->IsEmpty())
        return;
    // Reopened for each picture, so a changed picture folder takes effect without reopening the
    // window.
    qryParametros->Close();
    qryParametros->Open();
    // A missing column gives a null field and is treated like an empty value; the same holds for
    // foto below.
    const platform::Field *folder = qryParametros->FindField(QStringLiteral("fotos"));
    const QString fotos = folder ? folder->AsString() : QString();
    qryFoto->Close();
    qryFoto->bind(QStringLiteral("codprod"),
                  qryProdutos->FieldByName(QStringLiteral("codprod")).value());
    qryFoto->Open();
    const platform::Field *photo = qryFoto->FindField(QStringLiteral("foto"));
    const QString foto = photo ? photo->AsString().trimmed() : QString();
    // This failure and the next hide the panel, so no earlier picture is left beside the message.
    if (foto.isEmpty()) {
        pnlImagem->hide();
        platform::Warn(this, QStringLiteral("Não há imagem de produto cadastrado para esse produto"), platform::titles::Informacao);
        return;
    }
    // Folder and file name are joined without a separator, so the folder value has to end with its
    // own.
    const QString path = platform::windowsPath(fotos + foto);
    QPixmap picture;
    // A file that exists but cannot be decoded as an image gets the same message as a missing one.
    if (!QFile::exists(path) || !picture.load(path)) {
        pnlImagem->hide();
        platform::Warn(this, QStringLiteral("Não foi encontrada essa imagem"), platform::titles::Atencao);
        return;
    }
    Image1->setPixmap(picture);
    lblDescricaoImagem->setText(qryProdutos->FieldByName(QStringLiteral("descricao")).AsString());
    pnlImagem->show();
    // Panel and grid overlap in the layout, so the panel has to be brought to the front.
    pnlImagem->raise();
    // Keeps the user from moving to another row or typing a new search while the picture is up.
    // Only Image1Click enables the two again, so any other way of hiding the shown panel must do
    // so as well.
    DBGrid1->setEnabled(false);
    Edit1->setEnabled(false);
}

void TfrmConsultaProdutos::Image1Click()
{
    pnlImagem->hide();
    DBGrid1->setEnabled(true);
    Edit1->setEnabled(true);
}

void TfrmConsultaProdutos::btnSairClick()
{
    close();
}

void TfrmConsultaProdutos::FormKeyDown(QKeyEvent *event)
{
    // The base sees the key first; the keys below are handled in addition to whatever it does.
    TfrmModelo::FormKeyDown(event);
    switch (event->key()) {
    case Qt::Key_F5:
        DBGrid1->setColumnHidden(columnOf(QStringLiteral("vlmenorpreco")), false);
        break;
    case Qt::Key_F6:
        DBGrid1->setColumnHidden(columnOf(QStringLiteral("vlmenorpreco")), true);
        break;
    case Qt::Key_Down:
        // Down brings the focus into the grid from elsewhere. Once the grid has it, the key is
        // left unaccepted here.
        if (QApplication::focusWidget() == DBGrid1)
            return;
        DBGrid1->setFocus();
        break;
    // Escape closes the whole window, even while a picture is shown.
    case Qt::Key_Escape:
        btnSairClick();
        break;
    default:
        // Returns before accept, so keys not handled here are not marked as used.
        return;
    }
    event->accept();
}

bool TfrmConsultaProdutos::eventFilter(QObject *watched, QEvent *event)
{
    // The release of any mouse button on the picture closes it; the event still goes on to the
    // base afterwards.
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease)
        Image1Click();
    return TfrmModelo::eventFilter(watched, event);
}

TARVELO_REGISTER_WINDOW(TfrmConsultaProdutos)
