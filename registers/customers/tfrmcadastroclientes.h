#pragma once

#include "platform/br/documents.h"
#include "app/registerwindow.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The customer register: the record, the personal credit file, the credit
// analysis of the customer's receivable titles with its printout, and the
// document checks against the other customers.
class TfrmCadastroClientes : public RegisterWindow
{
    Q_OBJECT

public:
    explicit TfrmCadastroClientes(QWidget *owner = nullptr);

    // "Detalhes"
    QLabel *lblCodigo = nullptr;
    QLineEdit *edtCliente = nullptr;
    QLineEdit *edtFantasia = nullptr;
    QLineEdit *edtCpf = nullptr;
    QLineEdit *edtCNPJ = nullptr;
    QLineEdit *edtIe = nullptr;
    QLineEdit *edtRg = nullptr;
    QComboBox *cbTipoLogradouro = nullptr;
    QLineEdit *edtEndereco = nullptr;
    QLineEdit *edtNumero = nullptr;
    QLineEdit *edtComplemento = nullptr;
    QLineEdit *edtBairro = nullptr;
    QLineEdit *edtPontoReferencia = nullptr;
    QLineEdit *edtCep = nullptr;
    QLineEdit *edtCodMunicipio = nullptr;
    QLineEdit *edtCidade = nullptr;
    QLineEdit *edtUf = nullptr;
    QLineEdit *edtPais = nullptr;
    QLineEdit *edtCodPais = nullptr;
    QLineEdit *edtTel1 = nullptr;
    QLineEdit *edtTel2 = nullptr;
    QLineEdit *edtTel3 = nullptr;
    QLineEdit *edtContato = nullptr;
    QLineEdit *edtTelContato = nullptr;
    QLineEdit *edtEmail = nullptr;
    QLineEdit *edtDtNascimento = nullptr;
    QLabel *lblDtCadastro = nullptr;
    QLabel *lblDtPrimeiraCompra = nullptr;
    QLabel *lblDtUltimaCompra = nullptr;
    QLabel *lblUsuario = nullptr;
    QLabel *lblCodUsuario = nullptr;
    QLineEdit *edtPercIcms = nullptr;
    QLineEdit *edtReducao = nullptr;
    QGroupBox *rgCredIcms = nullptr;
    QGroupBox *rgHabilitadoNF = nullptr;
    QLineEdit *edtMotivo = nullptr;
    QGroupBox *rgCorrente = nullptr;
    QLabel *lblPrazoCorrente = nullptr;
    QLineEdit *edtPrazoCorrente = nullptr;
    QLineEdit *edtPrazo = nullptr;
    QPlainTextEdit *memo = nullptr;
    QComboBox *rgVendedor = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr; // activity branch
    QLineEdit *edtDescMiudeza = nullptr;
    QLineEdit *edtDescCorrente = nullptr;
    QLineEdit *edtPeriodicidade = nullptr;
    QLineEdit *edtMarkUp = nullptr;
    QCheckBox *chkRevenda = nullptr;
    QCheckBox *chkFornecedor = nullptr;
    QCheckBox *chkAtivo = nullptr;
    QCheckBox *chkBloqueado = nullptr;
    QLineEdit *edtCodFortes = nullptr;
    QPushButton *btnTracarMapa = nullptr;
    QPushButton *btnFichaCliente = nullptr;
    QPushButton *btnSiteSintegra = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;

    // "Dados Pessoais"
    QWidget *TabSheet6 = nullptr;
    // "Análise de Crédito"
    QWidget *TabSheet3 = nullptr;
    QLineEdit *edtLimCred = nullptr;
    QLabel *lblSaldo = nullptr;
    QLabel *lblMaxAtraso = nullptr;
    QLabel *lblTotAtraso = nullptr;
    QLabel *lblQtAtrasados = nullptr;
    QLabel *lblTotQuitado = nullptr;
    QLabel *lblTotCompras = nullptr;
    QLabel *lblTotAberto = nullptr;
    QLabel *lblLimUtilizado = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *sbFiaCliente = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QTabWidget *PageControl2 = nullptr;
    platform::DBGrid *DBGrid3 = nullptr; // open titles
    platform::DBGrid *DBGrid2 = nullptr; // settled titles
    // "Listagem"
    QWidget *TabSheet2 = nullptr;
    QGroupBox *RadioGroup1 = nullptr;
    QLabel *Label16 = nullptr;
    QLineEdit *edtLocaliza = nullptr;
    QLabel *Label40 = nullptr;

    platform::Query *qryCliente = nullptr;
    platform::Query *qryVerifica = nullptr;
    platform::Query *qryUltimoCliente = nullptr;
    platform::Query *qryMunicipio = nullptr;
    platform::Query *qryLogradouro = nullptr;
    platform::Query *qryRamos = nullptr;
    platform::Query *qryVendedor = nullptr;
    platform::Query *qryAberto = nullptr;
    platform::Query *qryQuitado = nullptr;
    platform::Query *qryMaxAtraso = nullptr;
    platform::Query *qryLiquidado = nullptr;
    platform::Query *qryAtraso = nullptr;
    platform::Query *qryCompras = nullptr;
    platform::Query *qryTotAberto = nullptr;

    platform::DocumentValidator *vlCPF = nullptr;
    platform::DocumentValidator *vlCNPJ = nullptr;

    int RegisterMode = 0;

    void btnNovoClick() override;
    void btnAlterarClick() override;
    void btnSalvarClick() override;
    void btnCancelarClick() override;
    void btnExcluirClick() override;
    void DBGrid1DblClick() override;
    void listSearch() override;

    // The enabling rule, run on every change the user makes to the record.
    void DataSource1DataChange();
    // The listing's row count, after every reading of the listing.
    void dscClienteDataChange();
    // Enter on the listing: the record only; the double-click adds the credit analysis.
    void DBGrid1KeyPress();
    void DBGrid1TitleClick();
    void edtCpfExit();
    void edtCNPJExit();
    void edtIeExit();
    void edtCodMunicipioExit();
    void edtPaisExit();
    void edtPrazoExit();
    void edtCodPaisExit();
    void edtReducaoExit();
    void edtDescMiudezaExit();
    void edtDescCorrenteExit();
    void edtLimCredExit();
    void rgCorrenteChange();
    void vlCPFMsgErro(const QString &message);
    void vlCNPJMsgErro(const QString &message);
    void RadioGroup1Click();
    // The credit analysis of the customer on screen: the seven queries, the
    // figures and the balance.
    void loadCreditAnalysis();
    void btnImprimirClick();
    void openOrderOfTitle(bool settled);
    void sbFiaClienteClick();
    void btnTracarMapaClick();
    void btnSiteSintegraClick();
    // The lists behind the combo boxes, read again as the user opens them.
    void DBLookupComboBox1MouseActivate();
    void rgVendedorMouseActivate();
    void cbTipoLogradouroMouseActivate();

    // The filters of the listing, in the radio group's order.
    static QStringList filterCaptions();


protected:
    ButtonStates buttonStates(Mode mode) const override;
    void setFieldsEnabled(bool enabled) override;
    void newRowDefaults() override;
    bool validateBeforeSave() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createDatasets();
    void declareMainFields();
    void createLinkButtons();
    void connectHandlers();
    void createCreditTab();
    void createPersonalTab();
    void createListFilters();
    void connectUserEdits();
    void applyFinanceRights();
    // A row of the table whose column holds the text, other than the customer
    // on screen unless a new one is being registered.
    bool documentTaken(const QString &column, const QString &text);
    // Inside the save: false, with m_documentTaken saying why, when the CPF
    // or CNPJ it stores anew belongs to another customer.
    bool documentsFreeAtSave(platform::Query &q);
    bool mayEnableDocuments() const;
    void writeMunicipality(const QVariant &id, bool foldAccents);
    // An empty field (or "0" too) left by the user takes the value.
    void defaultWhenEmpty(const char *field, const QVariant &value, bool zeroToo = false);
    // Opens the credit queries for the customer; post-dated cheques left out
    // of the open titles and their figures on request.
    void openCreditQueries(bool withoutPostDatedCheques);
    // Empties the credit tab when it shows another customer than the record.
    void dropStaleCreditAnalysis();
    void showExpectedCode();
    void createDetailsPopup();

    bool m_cpfEnabled = false;
    QString m_expectedCode; // shown while a new customer waits for the database's code
    bool m_cnpjEnabled = false;
    bool m_ieEnabled = false;
    bool m_correnteEnabled = false;
    bool m_cpfWrong = false;
    bool m_cnpjWrong = false;
    QString m_documentTaken; // the save found the CPF or CNPJ stored for another customer
    int m_filter = 0;
    // The customer whose credit analysis the tab shows; null when none.
    QVariant m_creditCustomer;
};
