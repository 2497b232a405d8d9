#include "registers/tfrmcadastroempresa.h"

#include "app/charcase.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "app/windownames.h"
#include "app/maskedtext.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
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
constexpr auto kCount = "select count(*) as total from cadempresa";

enum class Kind { Upper, Lower, Plain };

struct FieldDef
{
    int page;   // 0 company, 1 partners, 2 accountant
    int column; // on the partners page: 0 first partner, 1 second
    const char *name;
    const char *field;
    const char *label;
    Kind kind;
    int maxLength;
    const QString *mask;
};

const QList<FieldDef> &fieldDefs()
{
    static const QList<FieldDef> defs{
        {0, 0, "edtCnpj", "cnpj", "CNPJ:", Kind::Plain, 18, &masks::Cnpj},
        {0, 0, "dbedtIe", "ie", "Incrição Estadual:", Kind::Upper, 25, nullptr},
        {0, 0, "dbedtSuframa", "suframa", "SUFRAMA:", Kind::Upper, 10, nullptr},
        {0, 0, "dbedtIeMunicipal", "ie_municipal", "Inscrição Municipal:", Kind::Upper, 11,
         nullptr},
        {0, 0, "dbedtRazaoSocial", "razaosocial", "Razão Social:", Kind::Upper, 50, nullptr},
        {0, 0, "dbedtFantasia", "fantasia", "Nome Fantasia:", Kind::Upper, 50, nullptr},
        {0, 0, "dbedtEndereco", "endereco", "Endereço:", Kind::Upper, 50, nullptr},
        {0, 0, "dbedtNumero", "numero", "Número", Kind::Upper, 20, nullptr},
        {0, 0, "dbedtComplemento", "complemento", "Complemento:", Kind::Upper, 60, nullptr},
        {0, 0, "dbedtBairro", "bairro", "Bairro:", Kind::Upper, 30, nullptr},
        {0, 0, "dbedtCidade", "cidade", "Cidade:", Kind::Upper, 30, nullptr},
        {0, 0, "dbedtUf", "uf", "UF", Kind::Upper, 2, nullptr},
        {0, 0, "dbedtCep", "cep", "CEP:", Kind::Plain, 13, &masks::Cep},
        {0, 0, "dbedtTelefone", "telefone", "Telefone:", Kind::Plain, 15, &masks::Phone},
        {0, 0, "dbedtTelefone2", "telefone2", "Telefone2 :", Kind::Plain, 15, &masks::Phone},
        {0, 0, "dbedtFax", "fax", "Fax:", Kind::Plain, 15, &masks::Phone},
        {0, 0, "dbedtEmail", "email", "E-mail:", Kind::Lower, 50, nullptr},
        {0, 0, "dbedtMensagem", "mensagem", "Mensagem OS:", Kind::Upper, 60, nullptr},
        {0, 0, "dbedtCNAE", "CNAE", "CNAE", Kind::Upper, 7, nullptr},
        {0, 0, "dbedtIeSubstTributaria", "ie_subst_tributaria", "Inscrição Sibst. Tributária",
         Kind::Upper, 14, nullptr},

        {1, 0, "dbedtSocio1", "socio1", "Primeiro Sócio:", Kind::Upper, 50, nullptr},
        {1, 0, "dbedtEnderecoSocio1", "enderecosocio1", "Endereço:", Kind::Upper, 50, nullptr},
        {1, 0, "dbedtBairroSocio1", "bairrosocio1", "Bairro:", Kind::Upper, 30, nullptr},
        {1, 0, "dbedtCidadeSocio1", "cidadesocio1", "Cidade:", Kind::Upper, 30, nullptr},
        {1, 0, "dbedtUfSocio1", "ufsocio1", "UF", Kind::Upper, 2, nullptr},
        {1, 0, "edtCpfSocio1", "cpfsocio1", "CPF:", Kind::Plain, 15, &masks::Cpf},
        {1, 0, "dbedtIdentidadeSocio1", "identidadesocio1", "Identidade:", Kind::Upper, 20,
         nullptr},
        {1, 0, "dbedtTelSocio1", "telsocio1", "Telefone:", Kind::Plain, 20, &masks::Phone},
        {1, 0, "dbedtCelSocio1", "celsocio1", "Celular:", Kind::Plain, 20, &masks::Phone},
        {1, 1, "dbedtSocio2", "socio2", "Segundo Sócio:", Kind::Upper, 50, nullptr},
        {1, 1, "dbedtEnderecoSocio2", "enderecosocio2", "Endereço:", Kind::Upper, 50, nullptr},
        {1, 1, "dbedtBairroSocio2", "bairrosocio2", "Bairro:", Kind::Upper, 30, nullptr},
        {1, 1, "dbedtCidadeSocio2", "cidadesocio2", "Cidade:", Kind::Upper, 30, nullptr},
        {1, 1, "dbedtUfSocio2", "ufsocio2", "UF", Kind::Upper, 2, nullptr},
        {1, 1, "edtCpfSocio2", "cpfsocio2", "CPF:", Kind::Plain, 17, &masks::Cpf},
        {1, 1, "dbedtIdentidadeSocio2", "identidadesocio2", "Identidade:", Kind::Upper, 20,
         nullptr},
        {1, 1, "dbedtTelSocio2", "telsocio2", "Telefone:", Kind::Plain, 20, &masks::Phone},
        {1, 1, "dbedtCelSocio2", "celsocio2", "Celular:", Kind::Plain, 20, &masks::Phone},

        {2, 0, "dbedtEmpCont", "empcont", "Empresa:", Kind::Upper, 50, nullptr},
        {2, 0, "dbedtCnpjCont", "cnpjcont", "CNPJ:", Kind::Plain, 20, &masks::Cnpj},
        {2, 0, "dbedtEnderecoCont", "enderecocont", "Endereço:", Kind::Upper, 50, nullptr},
        {2, 0, "dbedtNumeroCont", "numerocont", "Número:", Kind::Plain, 0, nullptr},
        {2, 0, "dbedtComplementoCont", "complementocont", "Complemento do Endereço:", Kind::Upper,
         20, nullptr},
        {2, 0, "dbedtCodMuniIbgeCont", "codmuni_ibge_cont", "Cód. Município IBGE:", Kind::Plain, 0,
         nullptr},
        {2, 0, "dbedtBairroCont", "bairrocont", "Bairro:", Kind::Upper, 30, nullptr},
        {2, 0, "dbedtCidadeCont", "cidadecont", "Cidade:", Kind::Upper, 30, nullptr},
        {2, 0, "dbedtUfCont", "ufcont", "UF", Kind::Upper, 2, nullptr},
        {2, 0, "dbedtCepCont", "cepcont", "CEP:", Kind::Plain, 12, &masks::Cep},
        {2, 0, "dbedtTelCont", "telcont", "Telefone:", Kind::Plain, 20, &masks::Phone},
        {2, 0, "dbedtFaxCont", "faxcont", "Fax:", Kind::Plain, 20, &masks::Phone},
        {2, 0, "dbedtCelCont", "celcont", "Celular:", Kind::Plain, 20, &masks::Phone},
        {2, 0, "dbedtContador", "contador", "Contator Responsável:", Kind::Upper, 50, nullptr},
        {2, 0, "dbedtCrcCont", "crccont", "CRC:", Kind::Upper, 20, nullptr},
        {2, 0, "edtCpfContador", "cpfcont", "CPF:", Kind::Plain, 15, &masks::Cpf},
        {2, 0, "dbedtIdentidadeCont", "identidadecont", "Identidade:", Kind::Upper, 20, nullptr},
        {2, 0, "dbedtEmailCont", "emailcont", "E-mail:", Kind::Lower, 50, nullptr},
    };
    return defs;
}

void paintWhite(QWidget *w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, Qt::white);
    w->setPalette(p);
}

} // namespace

TfrmCadastroEmpresa::TfrmCadastroEmpresa(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmCadastroEmpresa"));
    setWindowTitle(QStringLiteral("Cadastro da Empresa"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    createControls();
    layoutControls();
    connectControls();
    FormCreate();
}

void TfrmCadastroEmpresa::createControls()
{
    tblEmpresa = new platform::Query(this);
    tblEmpresa->setObjectName(QStringLiteral("tblEmpresa"));
    tblEmpresa->setSql(QString::fromLatin1(kCompany));
    tblEmpresa->setUpdateTable(QStringLiteral("cadempresa"), QStringLiteral("codempresa"));
    tblEmpresa->setAutoEdit(false);
    qryEmpresa = new platform::Query(this);
    qryEmpresa->setObjectName(QStringLiteral("qryEmpresa"));
    qryEmpresa->setSql(QString::fromLatin1(kCount));

    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    btnAlterar = button("btnAlterar", QStringLiteral("Editar"));
    btnSalvar = button("btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = button("btnCancelar", QStringLiteral("Cancelar"));
    btnSair = button("btnSair", QStringLiteral("Sair [ESC]"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    for (const QString &title : {QStringLiteral("Dados da Empresa"), QStringLiteral("Dados Sócios"),
                                 QStringLiteral("Dados Contador")}) {
        auto *page = new QWidget;
        PageControl1->addTab(page, title);
        m_pages << page;
    }
    for (const FieldDef &def : fieldDefs()) {
        auto *edit = new QLineEdit(m_pages.at(def.page));
        edit->setObjectName(QString::fromLatin1(def.name));
        if (def.kind == Kind::Upper)
            setCharCase(edit, CharCase::Upper);
        else if (def.kind == Kind::Lower)
            setCharCase(edit, CharCase::Lower);
        if (def.mask)
            setDigitMask(edit, *def.mask);
        if (def.maxLength > 0)
            edit->setMaxLength(def.maxLength);
        new platform::EditBinder(edit, tblEmpresa, QString::fromLatin1(def.field));
        edit->setProperty("dataField", QString::fromLatin1(def.field));
        m_fields << edit;
    }
    edtCnpj = fieldOf(QStringLiteral("cnpj"));
    edtCpfSocio1 = fieldOf(QStringLiteral("cpfsocio1"));
    edtCpfSocio2 = fieldOf(QStringLiteral("cpfsocio2"));
    edtCpfContador = fieldOf(QStringLiteral("cpfcont"));
}

void TfrmCadastroEmpresa::layoutControls()
{
    setFixedSize(760, 560);
    auto *header = new QHBoxLayout;
    for (QPushButton *b : {btnAlterar, btnSalvar, btnCancelar, btnSair})
        header->addWidget(b);
    header->addStretch(1);

    QList<QFormLayout *> forms;
    auto *partners = new QHBoxLayout(m_pages.at(1));
    for (int i = 0; i < 2; ++i) {
        auto *form = new QFormLayout;
        partners->addLayout(form, 1);
        forms << form;
    }
    auto *company = new QFormLayout(m_pages.at(0));
    auto *accountant = new QFormLayout(m_pages.at(2));
    for (int i = 0; i < fieldDefs().size(); ++i) {
        const FieldDef &def = fieldDefs().at(i);
        QFormLayout *form = def.page == 0   ? company
                            : def.page == 2 ? accountant
                                            : forms.at(def.column);
        form->addRow(QString::fromUtf8(def.label), m_fields.at(i));
    }

    auto *main = new QVBoxLayout(this);
    main->addLayout(header);
    main->addWidget(PageControl1, 1);
}

void TfrmCadastroEmpresa::connectControls()
{
    auto handler = [this](QPushButton *b, void (TfrmCadastroEmpresa::*step)()) {
        connect(b, &QPushButton::clicked, this,
                [this, step] { platform::guarded([&] { (this->*step)(); }); });
    };
    handler(btnAlterar, &TfrmCadastroEmpresa::btnAlterarClick);
    handler(btnSalvar, &TfrmCadastroEmpresa::btnSalvarClick);
    handler(btnCancelar, &TfrmCadastroEmpresa::btnCancelarClick);
    handler(btnSair, &TfrmCadastroEmpresa::btnSairClick);
    for (QLineEdit *edit : {edtCnpj, edtCpfSocio1, edtCpfSocio2, edtCpfContador})
        edit->installEventFilter(this);
}

QLineEdit *TfrmCadastroEmpresa::fieldOf(const QString &column) const
{
    for (QLineEdit *edit : m_fields) {
        if (edit->property("dataField").toString().compare(column, Qt::CaseInsensitive) == 0)
            return edit;
    }
    return nullptr;
}

void TfrmCadastroEmpresa::FormCreate()
{
    tblEmpresa->Open();
    qryEmpresa->Open();
    setEditing(false);
}

void TfrmCadastroEmpresa::setEditing(bool editing)
{
    btnAlterar->setEnabled(!editing);
    btnSalvar->setEnabled(editing);
    btnCancelar->setEnabled(editing);
    PageControl1->setCurrentIndex(0);
    for (QLineEdit *edit : std::as_const(m_fields))
        edit->setEnabled(editing);
}

void TfrmCadastroEmpresa::btnAlterarClick()
{
    qryEmpresa->Close();
    qryEmpresa->Open();
    if (qryEmpresa->FieldByName(QStringLiteral("total")).AsInteger() > 0) {
        // Another workstation may have stored the first row since this one opened.
        if (tblEmpresa->IsEmpty())
            tblEmpresa->Refresh();
        tblEmpresa->First();
        tblEmpresa->Edit();
    } else {
        tblEmpresa->Append();
    }
    setEditing(true);
}

void TfrmCadastroEmpresa::btnSalvarClick()
{
    // A failed save keeps the row in editing, with Salvar and Cancelar at hand.
    if (!tblEmpresa->Post())
        return;
    setEditing(false);
}

void TfrmCadastroEmpresa::btnCancelarClick()
{
    tblEmpresa->Cancel();
    setEditing(false);
}

void TfrmCadastroEmpresa::btnSairClick()
{
    tblEmpresa->Close();
    close();
}

void TfrmCadastroEmpresa::layMask(QLineEdit *edit)
{
    const QString mask = edit->property("digitMask").toString();
    const QString masked = applyDigitMask(edit->text(), mask);
    if (masked != edit->text())
        edit->setText(masked);
    platform::Field *f = tblEmpresa->FindField(edit->property("dataField").toString());
    if (f && f->AsString() != edit->text())
        f->setText(edit->text());
}

void TfrmCadastroEmpresa::edtCnpjExit()
{
    checkDocument(edtCnpj, cnpjState,
                  QStringLiteral("O CNPJ informado está incompleto: digite os 14 números do CNPJ."),
                  QStringLiteral("Existe um erro do CNPJ informado"));
}

void TfrmCadastroEmpresa::edtCpfExit(QLineEdit *edit)
{
    checkDocument(edit, cpfState,
                  QStringLiteral("O CPF informado está incompleto: digite os 11 números do CPF."),
                  QStringLiteral("Existe um erro do CPF informado"));
}

// A wrong or incomplete number keeps the focus in its field until it is mended or emptied.
void TfrmCadastroEmpresa::checkDocument(QLineEdit *edit, DocumentState (*stateOf)(const QString &),
                                        const QString &incomplete, const QString &wrong)
{
    paintWhite(edit);
    layMask(edit);
    switch (stateOf(edit->text())) {
    case DocumentState::Empty:
    case DocumentState::Right:
        return;
    case DocumentState::Incomplete:
        platform::ShowMessage(incomplete, this);
        break;
    case DocumentState::Wrong:
        platform::ShowMessage(wrong, this);
        break;
    }
    edit->setFocus();
}

bool TfrmCadastroEmpresa::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && !m_inExit &&
        tblEmpresa->State() != platform::DatasetState::Browse) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // A box or another window taking the focus is no exit; leaving for
        // Cancelar or Sair is giving the row up.
        QWidget *next = QApplication::focusWidget();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            next != btnCancelar && next != btnSair) {
            m_inExit = true;
            if (watched == edtCnpj)
                platform::guarded([this] { edtCnpjExit(); });
            else if (auto *edit = qobject_cast<QLineEdit *>(watched))
                platform::guarded([this, edit] { edtCpfExit(edit); });
            m_inExit = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TfrmCadastroEmpresa::previewKey(QWidget *receiver, QKeyEvent *event)
{
    Q_UNUSED(receiver)
    if (event->key() == Qt::Key_Escape) {
        if (btnSair->isEnabled())
            btnSair->click();
        return true;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    return false;
}

TARVELO_REGISTER_WINDOW(TfrmCadastroEmpresa)
