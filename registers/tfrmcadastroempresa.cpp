/*
 * Edits the company's single record on three tabs: company, partners and accountant. One table,
 * fieldDefs, drives both the creation and the layout of the fields, which are matched by position
 * in m_fields. Editar opens the existing row or appends the first one, and setEditing switches the
 * buttons and fields between the two modes. While a row is being edited, an event filter checks
 * the CNPJ and CPF fields as the focus leaves them, with m_warned remembering which wrong numbers
 * the user has already been told about.
 */
#include "registers/tfrmcadastroempresa.h"

#include "app/charcase.h"
#include "app/fieldkit.h"
#include "app/formlayout.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/windowplace.h"
#include "app/windownames.h"
#include "app/maskedtext.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The first row the table gives; the lowest code when there are branches.
constexpr auto kCompany = R"(
select *
from cadempresa
order by codempresa)";
// Tells btnAlterarClick whether there is a row to edit or a first one to append.
constexpr auto kCount = "select count(*) as total from cadempresa";

// One line of the field table. page and column are used directly as indexes into the tabs and into
// the two-element columns array, so page must stay within 0 to 2 and column within 0 to 1.
struct FieldDef
{
    int page;   // 0 company, 1 partners, 2 accountant
    int column; // 0 left, 1 right (on the partners page: the first partner, the second)
    const char *name;
    const char *field;
    const char *label;
    CharCase kind;
    int maxLength;
    // Null for a field without a mask; createControls then passes an empty string.
    const QString *mask;
};

// The order of the entries matters twice: within a page and column it is the order from top to
// bottom, and overall it is the order of m_fields, which layoutControls pairs with this list by
// index. Built once, on the first call.
const QList<FieldDef> &fieldDefs()
{
    static const QList<FieldDef> defs{
        {0, 0, "edtCnpj", "cnpj", "CNPJ:", CharCase::Normal, 18, &masks::Cnpj},
        {0, 0, "dbedtIe", "ie", "Incrição Estadual:", CharCase::Upper, 25, nullptr},
        {0, 0, "dbedtSuframa", "suframa", "SUFRAMA:", CharCase::Upper, 10, nullptr},
        {0, 0, "dbedtIeMunicipal", "ie_municipal", "Inscrição Municipal:", CharCase::Upper, 11,
         nullptr},
        {0, 0, "dbedtRazaoSocial", "razaosocial", "Razão Social:", CharCase::Upper, 50, nullptr},
        {0, 0, "dbedtFantasia", "fantasia", "Nome Fantasia:", CharCase::Upper, 50, nullptr},
        {0, 0, "dbedtEndereco", "endereco", "Endereço:", CharCase::Upper, 50, nullptr},
        {0, 0, "dbedtNumero", "numero", "Número", CharCase::Upper, 20, nullptr},
        {0, 0, "dbedtComplemento", "complemento", "Complemento:", CharCase::Upper, 60, nullptr},
        {0, 0, "dbedtBairro", "bairro", "Bairro:", CharCase::Upper, 30, nullptr},
        {0, 1, "dbedtCidade", "cidade", "Cidade:", CharCase::Upper, 30, nullptr},
        {0, 1, "dbedtUf", "uf", "UF", CharCase::Upper, 2, nullptr},
        {0, 1, "dbedtCep", "cep", "CEP:", CharCase::Normal, 13, &masks::Cep},
        {0, 1, "dbedtTelefone", "telefone", "Telefone:", CharCase::Normal, 15, &masks::Phone},
        {0, 1, "dbedtTelefone2", "telefone2", "Telefone2 :", CharCase::Normal, 15, &masks::Phone},
        {0, 1, "dbedtFax", "fax", "Fax:", CharCase::Normal, 15, &masks::Phone},
        {0, 1, "dbedtEmail", "email", "E-mail:", CharCase::Lower, 50, nullptr},
        {0, 1, "dbedtMensagem", "mensagem", "Mensagem OS:", CharCase::Upper, 60, nullptr},
        {0, 1, "dbedtCNAE", "CNAE", "CNAE", CharCase::Upper, 7, nullptr},
        {0, 1, "dbedtIeSubstTributaria", "ie_subst_tributaria", "Inscrição Sibst. Tributária",
         CharCase::Upper, 14, nullptr},

        {1, 0, "dbedtSocio1", "socio1", "Primeiro Sócio:", CharCase::Upper, 50, nullptr},
        {1, 0, "dbedtEnderecoSocio1", "enderecosocio1", "Endereço:", CharCase::Upper, 50, nullptr},
        {1, 0, "dbedtBairroSocio1", "bairrosocio1", "Bairro:", CharCase::Upper, 30, nullptr},
        {1, 0, "dbedtCidadeSocio1", "cidadesocio1", "Cidade:", CharCase::Upper, 30, nullptr},
        {1, 0, "dbedtUfSocio1", "ufsocio1", "UF", CharCase::Upper, 2, nullptr},
        {1, 0, "edtCpfSocio1", "cpfsocio1", "CPF:", CharCase::Normal, 15, &masks::Cpf},
        {1, 0, "dbedtIdentidadeSocio1", "identidadesocio1", "Identidade:", CharCase::Upper, 20,
         nullptr},
        {1, 0, "dbedtTelSocio1", "telsocio1", "Telefone:", CharCase::Normal, 20, &masks::Phone},
        {1, 0, "dbedtCelSocio1", "celsocio1", "Celular:", CharCase::Normal, 20, &masks::Phone},
        {1, 1, "dbedtSocio2", "socio2", "Segundo Sócio:", CharCase::Upper, 50, nullptr},
        {1, 1, "dbedtEnderecoSocio2", "enderecosocio2", "Endereço:", CharCase::Upper, 50, nullptr},
        {1, 1, "dbedtBairroSocio2", "bairrosocio2", "Bairro:", CharCase::Upper, 30, nullptr},
        {1, 1, "dbedtCidadeSocio2", "cidadesocio2", "Cidade:", CharCase::Upper, 30, nullptr},
        {1, 1, "dbedtUfSocio2", "ufsocio2", "UF", CharCase::Upper, 2, nullptr},
        {1, 1, "edtCpfSocio2", "cpfsocio2", "CPF:", CharCase::Normal, 17, &masks::Cpf},
        {1, 1, "dbedtIdentidadeSocio2", "identidadesocio2", "Identidade:", CharCase::Upper, 20,
         nullptr},
        {1, 1, "dbedtTelSocio2", "telsocio2", "Telefone:", CharCase::Normal, 20, &masks::Phone},
        {1, 1, "dbedtCelSocio2", "celsocio2", "Celular:", CharCase::Normal, 20, &masks::Phone},

        {2, 0, "dbedtEmpCont", "empcont", "Empresa:", CharCase::Upper, 50, nullptr},
        {2, 0, "dbedtCnpjCont", "cnpjcont", "CNPJ:", CharCase::Normal, 20, &masks::Cnpj},
        {2, 0, "dbedtEnderecoCont", "enderecocont", "Endereço:", CharCase::Upper, 50, nullptr},
        {2, 0, "dbedtNumeroCont", "numerocont", "Número:", CharCase::Normal, 0, nullptr},
        {2, 0, "dbedtComplementoCont", "complementocont", "Complemento do Endereço:", CharCase::Upper,
         20, nullptr},
        {2, 0, "dbedtCodMuniIbgeCont", "codmuni_ibge_cont", "Cód. Município IBGE:", CharCase::Normal, 0,
         nullptr},
        {2, 0, "dbedtBairroCont", "bairrocont", "Bairro:", CharCase::Upper, 30, nullptr},
        {2, 0, "dbedtCidadeCont", "cidadecont", "Cidade:", CharCase::Upper, 30, nullptr},
        {2, 0, "dbedtUfCont", "ufcont", "UF", CharCase::Upper, 2, nullptr},
        {2, 1, "dbedtCepCont", "cepcont", "CEP:", CharCase::Normal, 12, &masks::Cep},
        {2, 1, "dbedtTelCont", "telcont", "Telefone:", CharCase::Normal, 20, &masks::Phone},
        {2, 1, "dbedtFaxCont", "faxcont", "Fax:", CharCase::Normal, 20, &masks::Phone},
        {2, 1, "dbedtCelCont", "celcont", "Celular:", CharCase::Normal, 20, &masks::Phone},
        {2, 1, "dbedtContador", "contador", "Contator Responsável:", CharCase::Upper, 50, nullptr},
        {2, 1, "dbedtCrcCont", "crccont", "CRC:", CharCase::Upper, 20, nullptr},
        {2, 1, "edtCpfContador", "cpfcont", "CPF:", CharCase::Normal, 15, &masks::Cpf},
        {2, 1, "dbedtIdentidadeCont", "identidadecont", "Identidade:", CharCase::Upper, 20, nullptr},
        {2, 1, "dbedtEmailCont", "emailcont", "E-mail:", CharCase::Lower, 50, nullptr},
    };
    return defs;
}

} // namespace

// Each step needs the one before: the layout places the created controls, the connections need the
// document fields, and FormCreate opens the queries before it sets the buttons.
TfrmCadastroEmpresa::TfrmCadastroEmpresa(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmCadastroEmpresa"));
    setWindowTitle(QStringLiteral("Cadastro da Empresa"));
    // CustomizeWindowHint with the title alone leaves out the close button, which steers the user
    // to Sair, where tblEmpresa is closed before the window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    createControls();
    layoutControls();
    platform::centreOnScreenWhenShown(this);
    connectControls();
    FormCreate();
}

// Creates the queries first, since the fields are bound to tblEmpresa, and the tabs next, since
// they are the fields' parents.
void TfrmCadastroEmpresa::createControls()
{
    tblEmpresa = new platform::Query(this);
    tblEmpresa->setObjectName(QStringLiteral("tblEmpresa"));
    tblEmpresa->setSql(QString::fromLatin1(kCompany));
    tblEmpresa->setUpdateTable(QStringLiteral("cadempresa"), QStringLiteral("codempresa"));
    // A row enters editing through btnAlterarClick, not by typing in a field.
    tblEmpresa->setAutoEdit(false);
    qryEmpresa = new platform::Query(this);
    qryEmpresa->setObjectName(QStringLiteral("qryEmpresa"));
    qryEmpresa->setSql(QString::fromLatin1(kCount));
    qryEmpresa->setShowsNoRows(QStringLiteral("um total somado das linhas"));

    btnAlterar = namedButton(this, "btnAlterar", QStringLiteral("Editar"));
    btnSalvar = namedButton(this, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = namedButton(this, "btnCancelar", QStringLiteral("Cancelar"));
    btnSair = namedButton(this, "btnSair", QStringLiteral("Sair [ESC]"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    for (const QString &title : {QStringLiteral("Dados da Empresa"), QStringLiteral("Dados Sócios"),
                                 QStringLiteral("Dados Contador")}) {
        auto *page = new QWidget;
        PageControl1->addTab(page, title);
        m_pages << page;
    }
    // Appends exactly one edit per entry. Skipping an entry here would shift every later field
    // under the wrong caption in layoutControls.
    for (const FieldDef &def : fieldDefs())
        m_fields << columnEdit(m_pages.at(def.page), QString::fromLatin1(def.name), tblEmpresa,
                               QString::fromLatin1(def.field), def.kind, def.maxLength,
                               def.mask ? *def.mask : QString());
    // These four columns must stay in fieldDefs: fieldOf gives null for a missing one, and
    // connectControls calls installEventFilter on each result without a check.
    edtCnpj = fieldOf(QStringLiteral("cnpj"));
    edtCpfSocio1 = fieldOf(QStringLiteral("cpfsocio1"));
    edtCpfSocio2 = fieldOf(QStringLiteral("cpfsocio2"));
    edtCpfContador = fieldOf(QStringLiteral("cpfcont"));
}

// Places the buttons over the tabs and turns each page's two columns of fields into rows.
void TfrmCadastroEmpresa::layoutControls()
{
    setFixedSize(760, 560);
    auto *header = new QHBoxLayout;
    for (QPushButton *b : {btnAlterar, btnSalvar, btnCancelar, btnSair})
        header->addWidget(b);
    header->addStretch(1);

    // Each page in two columns of captions and fields.
    for (int page = 0; page < m_pages.size(); ++page) {
        QList<QList<layout::Item>> columns[2];
        for (int i = 0; i < fieldDefs().size(); ++i) {
            const FieldDef &def = fieldDefs().at(i);
            if (def.page == page)
                columns[def.column] << QList<layout::Item>{QString::fromUtf8(def.label), m_fields.at(i)};
        }
        QList<QList<layout::Item>> rows;
        // Runs to the longer column, so no field is dropped. The company page has 10 fields on
        // each side and gives 10 rows; the other two have 9 on each side and give 9.
        for (qsizetype r = 0; r < std::max(columns[0].size(), columns[1].size()); ++r) {
            QList<layout::Item> row;
            for (const auto &column : columns) {
                // A missing cell is skipped, not left blank. If the left column were the shorter
                // one, the remaining right-hand fields would move over to the left.
                if (r < column.size())
                    row << column.at(r);
            }
            rows << row;
        }
        layout::Form(rows).attachTo(m_pages.at(page));
    }

    auto *main = new QVBoxLayout(this);
    main->addLayout(header);
    main->addWidget(PageControl1, 1);
}

void TfrmCadastroEmpresa::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    growToContents(this);
}

void TfrmCadastroEmpresa::connectControls()
{
    // Wraps each button's step in platform::guarded, so a new button should be connected through
    // this helper too. The member pointer is captured by value because the connection outlives
    // this method.
    auto handler = [this](QPushButton *b, void (TfrmCadastroEmpresa::*step)()) {
        connect(b, &QPushButton::clicked, this,
                [this, step] { platform::guarded([&] { (this->*step)(); }); });
    };
    handler(btnAlterar, &TfrmCadastroEmpresa::btnAlterarClick);
    handler(btnSalvar, &TfrmCadastroEmpresa::btnSalvarClick);
    handler(btnCancelar, &TfrmCadastroEmpresa::btnCancelarClick);
    handler(btnSair, &TfrmCadastroEmpresa::btnSairClick);
    // These are the fields eventFilter expects: it treats edtCnpj as a CNPJ and any other line
    // edit as a CPF, so a field of another kind must not be added here alone.
    for (QLineEdit *edit : {edtCnpj, edtCpfSocio1, edtCpfSocio2, edtCpfContador})
        edit->installEventFilter(this);
}

// Finds an edit by the column in its dataField property, ignoring case, and returns null if none
// matches.
QLineEdit *TfrmCadastroEmpresa::fieldOf(const QString &column) const
{
    for (QLineEdit *edit : m_fields) {
        if (edit->property("dataField").toString().compare(column, Qt::CaseInsensitive) == 0)
            return edit;
    }
    return nullptr;
}

// Loads the company and the count, then starts in browsing mode, with the fields disabled until
// Editar is clicked.
void TfrmCadastroEmpresa::FormCreate()
{
    tblEmpresa->Open();
    qryEmpresa->Open();
    setEditing(false);
}

// The one place that switches modes: Editar is enabled exactly when Salvar and Cancelar are not.
// Sair stays out of it and remains available in both modes. Each switch also returns to the first
// tab.
void TfrmCadastroEmpresa::setEditing(bool editing)
{
    btnAlterar->setEnabled(!editing);
    btnSalvar->setEnabled(editing);
    btnCancelar->setEnabled(editing);
    PageControl1->setCurrentIndex(0);
    // An accepted wrong number counts for one round of editing; in the next round the user is told
    // again.
    m_warned.clear();
    for (QLineEdit *edit : std::as_const(m_fields))
        edit->setEnabled(editing);
}

void TfrmCadastroEmpresa::btnAlterarClick()
{
    // Closed and reopened to count the rows as they are now, not as they were when the window
    // opened.
    qryEmpresa->Close();
    qryEmpresa->Open();
    if (qryEmpresa->FieldByName(QStringLiteral("total")).AsInteger() > 0) {
        // Another workstation may have stored the first row since this one opened.
        if (tblEmpresa->IsEmpty())
            tblEmpresa->Refresh();
        // The query is sorted by codempresa, so the first row, the one with the lowest code, is
        // the one edited.
        tblEmpresa->First();
        tblEmpresa->Edit();
    } else {
        tblEmpresa->Append();
    }
    // Comes after Edit or Append, so the fields are enabled when the row is ready to take their
    // text.
    setEditing(true);
}

void TfrmCadastroEmpresa::btnSalvarClick()
{
    // A failed save keeps the row in editing, with Salvar and Cancelar at hand.
    if (!tblEmpresa->Post())
        return;
    setEditing(false);
}

// Drops the typed changes, then returns to browsing, which also clears the remembered warnings.
void TfrmCadastroEmpresa::btnCancelarClick()
{
    tblEmpresa->Cancel();
    setEditing(false);
}

// Closes the query before the window; there is no question about unsaved changes.
void TfrmCadastroEmpresa::btnSairClick()
{
    tblEmpresa->Close();
    close();
}

void TfrmCadastroEmpresa::edtCnpjExit()
{
    checkDocument(edtCnpj, cnpjState,
                  QStringLiteral("O CNPJ informado está incompleto: digite os 14 números do CNPJ."),
                  QStringLiteral("Existe um erro do CNPJ informado"));
}

// Serves the first partner, the second partner and the accountant, so the field is passed in.
void TfrmCadastroEmpresa::edtCpfExit(QLineEdit *edit)
{
    checkDocument(edit, cpfState,
                  QStringLiteral("O CPF informado está incompleto: digite os 11 números do CPF."),
                  QStringLiteral("Existe um erro do CPF informado"));
}

// An incomplete number keeps the focus in its field until it is mended or
// emptied. A wrong check digit is told, the focus back in the field; left
// again unchanged, the number is kept and may be saved: a company's papers
// may carry a number the check refuses, and the clerk who was told decides.
void TfrmCadastroEmpresa::checkDocument(QLineEdit *edit, DocumentState (*stateOf)(const QString &),
                                        const QString &incomplete, const QString &wrong)
{
    paintField(edit, Qt::white);
    // The text is stored before it is judged, so a wrong number the user decides to keep is
    // already in the row when Salvar is clicked.
    storeTyped(edit, tblEmpresa);
    switch (stateOf(edit->text())) {
    case DocumentState::Empty:
    case DocumentState::Right:
        // Forgetting the warning means that a wrong number typed again after a right one is told
        // again.
        m_warned.remove(edit);
        return;
    case DocumentState::Incomplete:
        m_warned.remove(edit);
        platform::ShowMessage(incomplete, this);
        break;
    case DocumentState::Wrong:
        // The warning is tied to the exact text. The first exit with a wrong number shows the
        // message and records it; a second exit with the same text passes; a different wrong
        // number gets its own message.
        if (m_warned.value(edit) == edit->text())
            return;
        m_warned.insert(edit, edit->text());
        platform::ShowMessage(wrong, this);
        break;
    }
    // Reached after an incomplete number or a wrong one just told; the other cases have returned.
    edit->setFocus();
}

// Acts when the focus goes to another control while a row is being edited or added; in browsing
// there is nothing to check. The event is passed on to QDialog in either case.
bool TfrmCadastroEmpresa::eventFilter(QObject *watched, QEvent *event)
{
    if (leftForAnotherControl(event) && !m_inExit &&
        tblEmpresa->State() != platform::DatasetState::Browse) {
        // The message box and the setFocus in checkDocument move the focus again, which sends
        // further events through this filter. The flag keeps those from starting a second check
        // inside the first.
        m_inExit = true;
        if (watched == edtCnpj)
            platform::guarded([this] { edtCnpjExit(); });
        else if (auto *edit = qobject_cast<QLineEdit *>(watched))
            platform::guarded([this, edit] { edtCpfExit(edit); });
        m_inExit = false;
    }
    return QDialog::eventFilter(watched, event);
}

// Returns true for the keys it has dealt with. Esc goes through btnSair so that btnSairClick
// closes tblEmpresa, which QDialog's own handling of Esc would not do.
bool TfrmCadastroEmpresa::previewKey(QWidget *receiver, QKeyEvent *event)
{
    Q_UNUSED(receiver)
    if (event->key() == Qt::Key_Escape) {
        if (btnSair->isEnabled())
            btnSair->click();
        return true;
    }
    // Enter moves to the next field, as Tab does, instead of pressing a default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    return false;
}

TARVELO_REGISTER_WINDOW(TfrmCadastroEmpresa)
