#pragma once

#include "app/tfrmmodelo.h"
#include "registers/products/priceconfig.h"
#include "registers/products/productlisting.h"

#include <QList>
#include <QVariantList>

#include <array>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace platform {
class DBGrid;
class Query;
}

// The classic product register: whole product rows with their fiscal and
// accounting-system codes, references proposed from the section, unique
// reference, manufacturer code and barcode, and the listing of products.
class TfrmCadastroProdutos : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmCadastroProdutos(QWidget *owner = nullptr);

    // The picture file the user picks for "Foto"; tests replace it.
    std::function<QString(QWidget *)> choosePhotoFile;

    QPushButton *btnNovoProduto = nullptr;
    QPushButton *btnAlterarProduto = nullptr;
    QPushButton *btnSalvarProduto = nullptr;
    QPushButton *btnCancelarProduto = nullptr;
    QPushButton *btnExcluirProduto = nullptr;
    QPushButton *btnSairProduto = nullptr;
    QTabWidget *PageControl = nullptr;
    QWidget *TabSheet1 = nullptr; // "Detalhes"
    QWidget *TabSheet5 = nullptr; // "Configuração do Produto"
    QWidget *TabSheet4 = nullptr; // "Foto do Produto"
    QWidget *TabSheet3 = nullptr; // "Extra Integração Fortes"
    QWidget *TabSheet2 = nullptr; // "Listagem"

    // "Detalhes"
    QLabel *DBText2 = nullptr;
    QLineEdit *edtReferencia = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtDescrResumida = nullptr;
    QLineEdit *edtSecao = nullptr;
    QPushButton *btnProcuraDepartamentoProduto = nullptr;
    QLabel *lblSecao = nullptr;
    QLineEdit *edtCodFornec = nullptr;
    QPushButton *btnProcFornec = nullptr;
    QLabel *lblFornecedor = nullptr;
    QLineEdit *edtPeso = nullptr;
    QLineEdit *edtEan13 = nullptr;
    QPushButton *btnGerar = nullptr;
    QLineEdit *edtDun = nullptr;
    QComboBox *cbUNVenda = nullptr;
    QLineEdit *edtMercosul = nullptr;
    QLabel *lblNomeNCM = nullptr;
    QLabel *DBText8 = nullptr;
    QLineEdit *EdtEstMinimo = nullptr;
    QLineEdit *EdtEstIdeal = nullptr;
    QLineEdit *EdtPrEntrFornec = nullptr;
    QLineEdit *edtAplicacao = nullptr;
    QLineEdit *edtGarantia = nullptr;
    QLineEdit *edtQtMinVenda = nullptr;
    QLineEdit *edtLocalizacao = nullptr;
    QLineEdit *edtObs1 = nullptr;
    QLineEdit *edtObs2 = nullptr;
    QLineEdit *edtObs3 = nullptr;
    QLineEdit *edtObs4 = nullptr;
    QLabel *lblDtCadastro = nullptr;
    QLabel *lblDtUltVenda = nullptr;
    QLabel *Image5 = nullptr;
    QGroupBox *rgForaLinha = nullptr;
    QGroupBox *rgTriburacao = nullptr;
    QGroupBox *rgMateria = nullptr;
    QGroupBox *rgFracao = nullptr;
    QGroupBox *DBRadioGroup4 = nullptr;
    QGroupBox *rgProducao = nullptr;
    QGroupBox *DBRadioGroup5 = nullptr;
    QGroupBox *rgPreco = nullptr;
    QGroupBox *rgTpTribECF = nullptr;
    QGroupBox *rgCorrente = nullptr;
    QGroupBox *rgVendaEmOuro = nullptr;
    // "Extra Integração Fortes"
    QLineEdit *edtCodSisFortes = nullptr;
    QLineEdit *edtClassFiscalFortes = nullptr;
    QLineEdit *edtGrupoSisFortes = nullptr;
    QLineEdit *edtUndEquivSisFortes = nullptr;
    QGroupBox *rgUndDIEF = nullptr;
    QGroupBox *rgUNDCENFOP = nullptr;
    QGroupBox *DBRadioGroup3 = nullptr;
    QGroupBox *rgTipoST = nullptr;
    QGroupBox *DBRadioGroup2 = nullptr;
    // "Foto do Produto"
    QPushButton *btnFoto = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *lblArmazenamentoFoto = nullptr;
    QLabel *lblArquivoFoto = nullptr;
    // "Configuração do Produto"
    QLineEdit *edtRefConf = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *btnPrimeiro = nullptr;
    QPushButton *btnAnterior = nullptr;
    QPushButton *btnProximo = nullptr;
    QPushButton *btnUltimo = nullptr;
    QLabel *lblReferenciaConf = nullptr;
    QLabel *lblDescricaoConf = nullptr;
    QLabel *lblSecaoConf = nullptr;
    QLabel *lblVlDolar = nullptr;
    QLabel *lblVlOuro = nullptr;
    QLabel *lblMgAcessorio = nullptr;
    QLabel *lblMgBruto = nullptr;
    QLabel *lblMgFolheado = nullptr;
    QGroupBox *rgDollar = nullptr;
    QGroupBox *rgVendaEmOuro2 = nullptr;
    QLabel *Image4 = nullptr;
    QGroupBox *grpConfiguracoes = nullptr; // "Configurações do Produto:"
    // "PROD. BRUTO"
    QLineEdit *edtPDollarBR = nullptr;
    QLineEdit *edtpcompra2 = nullptr;
    QLineEdit *edtMObraBruto = nullptr;
    QLineEdit *edtPredraBruto = nullptr;
    QLineEdit *edtOutrosBruto = nullptr;
    QLineEdit *edtPrCustoBruto = nullptr;
    QLineEdit *MargemPrBruto = nullptr;
    QLineEdit *edtPrBruto = nullptr;
    // "ACESSÓRIOS"
    QLineEdit *edtPDollar = nullptr;
    QLineEdit *edtcompra = nullptr;
    QLineEdit *edtMObra = nullptr;
    QLineEdit *edtPedra = nullptr;
    QLineEdit *edtoutros = nullptr;
    QLineEdit *edtPrCustoAC = nullptr;
    QLineEdit *edtMargemAC = nullptr;
    QLineEdit *PrFinalAC = nullptr;
    // "PROD. FOLHEADO"
    QLineEdit *edtprecodecusto = nullptr;
    QLineEdit *edtmargemdelucro = nullptr;
    QLineEdit *edtprecofinal1 = nullptr;
    QLineEdit *edtcalindice1 = nullptr;
    QLineEdit *edtvendaindice = nullptr;
    QLineEdit *edtValorFolheado = nullptr;
    // "SERVIÇO" / "BANHO"
    QLineEdit *edtcamada = nullptr;
    QLineEdit *edtpesopeca1 = nullptr;
    QLineEdit *edtpecaporkg1 = nullptr;
    QLineEdit *edtfolheacao1 = nullptr;
    QLineEdit *edtBanhoS = nullptr;
    QLineEdit *edtMObraS = nullptr;
    QLineEdit *edtPrFinalSE = nullptr;
    // "Listagem"
    QLineEdit *edtLocalizaProduto = nullptr;
    QLineEdit *edtRef = nullptr;
    QButtonGroup *RadioGroup1 = nullptr;
    QButtonGroup *RadioGroup2 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *CheckBox4 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QCheckBox *CheckBox3 = nullptr;
    QCheckBox *CheckBox5 = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr;
    QComboBox *DBLookupComboBox2 = nullptr;
    QLabel *Label21 = nullptr;
    QPushButton *btnImprimir = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;

    platform::Query *tblCadProd = nullptr;
    platform::Query *qryProd = nullptr;
    platform::Query *qrySecao = nullptr;
    platform::Query *qryFornec = nullptr;
    platform::Query *qryNCM = nullptr;
    platform::Query *qrySec = nullptr;
    platform::Query *qryDepartamento = nullptr;
    platform::Query *qryParametros = nullptr;
    platform::Query *qryAcha = nullptr; // the products of one reference prefix

    void btnNovoProdutoClick();
    void btnAlterarProdutoClick();
    void btnSalvarProdutoClick();
    void btnCancelarProdutoClick();
    void btnExcluirProdutoClick();
    void btnSairProdutoClick();
    void edtSecaoExit();
    void edtCodFornecExit();
    void fillSections(bool ofDepartment);
    void edtMercosulExit();
    void edtReferenciaExit();
    void edtDunExit();
    void edtEan13Exit();
    void btnGerarClick();
    void btnFotoClick();
    void btnImprimirClick();
    void listProducts();
    void edtRefKeyEnter();
    void DBGrid1DblClick();
    void BitBtn1Click();        // the configuration search
    void navigate(int step);    // 0 first, -1 previous, 1 next, 2 last
    void applyEnablingRule();
    void applyDollarRule();
    void edtPesoExit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Mode { Idle, Picked, Inserting, Editing };

    void createControls();
    void createDetails();
    void createFortes();
    void createPhotoPage();
    void createListPage();
    void layOut();
    void connectHandlers();
    QLineEdit *field(const char *name, const char *column, int maxLength = 0, bool upper = false);
    QGroupBox *choice(const char *name, const QString &caption, const char *column,
                      const QStringList &captions, const QStringList &values, int columns = 1);
    void setMode(Mode mode);
    // The first fields of "Detalhes" in the tab order, the others following as laid out.
    void setDetailsTabOrder(const QList<QWidget *> &leading);
    bool editing() const;
    void openProduct(const QVariant &code);
    void loadNames();
    void showPhoto();
    QString photoFolder();
    void proposeReference();
    bool uniqueValue(const char *column, QLineEdit *edit, const QString &message);
    bool askForList(const QString &question);
    bool keepDrawnCodeFree(platform::Query &q);
    void keepProposedReferenceFree(platform::Query &q);
    productlisting::Filters filters() const;

    // "Configuração do Produto"
    void createConfigPage();
    QWidget *layOutConfigPage();
    void connectConfigPage();
    QLineEdit *priceEdit(priceconfig::PageField field, const char *name, const char *column);
    priceconfig::Figures readFigures() const;
    priceconfig::Rates rates() const;
    void writeFigures(const priceconfig::Figures &f);
    // Runs a step on the product's figures; `columns` are those behind the
    // fields it reads and writes (priceconfig::kGrossColumns...).
    void runStep(const std::function<priceconfig::Figures(priceconfig::Figures,
                                                          const priceconfig::Rates &)> &step,
                 const QStringList &columns);
    void runClassSteps(bool fromSearch);
    void refreshWeights(bool halvesToEven);
    void goldChanged();
    void openForConfiguration(const QVariant &code, bool fromSearch);
    void updateNavigation();
    void priceTyped();
    bool leaveProduct();
    bool rowChanged() const;
    QVariantList rowValues() const;
    priceconfig::PriceClass priceClass() const;

    std::array<QLineEdit *, priceconfig::PageFieldCount> m_priceEdits{};
    QVariantList m_opened;          // the row as the page opened it for editing
    bool m_priceTyped = false;      // a price typed since the product was opened

    Mode m_mode = Mode::Idle;
    QVariant m_sectionWhenOpened; // the section as stored, until the product is saved
    QString m_drawnCode;          // the code "Gerar EAN" put in the product being typed
    QString m_drawnCodeTaken;     // a drawn code another product took before the save
    QString m_proposedReference;  // the reference the section proposed to the product being typed
    QString m_proposedTaken;      // a proposed reference another product took before the save
    QList<QWidget *> m_fields;    // open only while inserting or editing
    QList<QWidget *> m_painted;   // yellow while focused
};
