#pragma once

#include "app/tfrmmodelo.h"
#include "registers/products/productlisting.h"

#include <QList>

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

    void btnNovoProdutoClick();
    void btnAlterarProdutoClick();
    void btnSalvarProdutoClick();
    void btnCancelarProdutoClick();
    void btnExcluirProdutoClick();
    void btnSairProdutoClick();
    void edtSecaoExit();
    void edtCodFornecExit();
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
    bool editing() const;
    void openProduct(const QVariant &code);
    void loadNames();
    void showPhoto();
    QString photoFolder();
    void proposeReference();
    bool uniqueValue(const char *column, QLineEdit *edit, const QString &message);
    bool askForList(const QString &question);
    productlisting::Filters filters() const;

    Mode m_mode = Mode::Idle;
    QVariant m_sectionWhenOpened; // the section as stored, until the product is saved
    QList<QWidget *> m_fields;    // open only while inserting or editing
};
