#pragma once

#include "app/tfrmmodelo.h"
#include "registers/products/priceformation.h"
#include "registers/products/productlisting.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QWidget;

namespace platform {
class DBGrid;
class Query;
}

// The product screen: finds products by reference, steps through those of one
// reference prefix, keeps them and forms their prices.
class TfrmCustos : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmCustos(QWidget *owner = nullptr);

    // The picture file the user picks for "Foto"; tests replace it.
    std::function<QString(QWidget *)> choosePhotoFile;

    // Header and panel.
    QLabel *lblSituacao = nullptr;
    QLabel *lblPromocao = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnSair = nullptr;
    QPushButton *btnCadSecao = nullptr; // the main window's section register
    QTimer *Timer1 = nullptr;           // blinks "ITEM EM OFERTA"
    QPushButton *btnPrimeiro = nullptr;
    QPushButton *btnAnterior = nullptr;
    QPushButton *btnProximo = nullptr;
    QPushButton *btnUltimo = nullptr;
    QLineEdit *codprod = nullptr;
    QLineEdit *edtSecao = nullptr;
    QPushButton *btnProcuraDepartamentoProduto = nullptr;
    QLabel *secao = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtPeso = nullptr;
    QComboBox *cbUNVenda = nullptr;
    QLineEdit *edtReferencia = nullptr;
    QLabel *lblReferencia = nullptr;
    QPushButton *btnReferencia = nullptr;
    QLineEdit *edtCodFornec = nullptr;
    QPushButton *btnProcFornec = nullptr;
    QLabel *fornecedor = nullptr;
    QLabel *lblImpressao = nullptr;
    QGroupBox *rgCorrente = nullptr;
    QButtonGroup *rgCorrenteButtons = nullptr;
    QCheckBox *cbDollar = nullptr;
    QCheckBox *cbVendaOuro = nullptr;
    QCheckBox *cbProducPropria = nullptr;
    QCheckBox *cbForaDeLinha = nullptr;
    QCheckBox *cbTabPreco = nullptr;
    QGroupBox *rgMateria = nullptr;
    QButtonGroup *rgMateriaButtons = nullptr;

    QTabWidget *pages = nullptr;
    // "DETALHES"
    QLabel *lblDtCadastro = nullptr;
    QLineEdit *edtEan13 = nullptr;
    QPushButton *btnGerar = nullptr;
    QLineEdit *edtMercosul = nullptr;
    QComboBox *cbCst = nullptr;
    QComboBox *cbTributECF = nullptr;
    QComboBox *cbFracionamento = nullptr;
    QComboBox *cbCstIpi = nullptr;
    QComboBox *cbCstPis = nullptr;
    QComboBox *cbCstCofins = nullptr;
    QLineEdit *edtCFOPEntrada = nullptr;
    QLineEdit *edtCFOPVendaPDV = nullptr;
    QLineEdit *edtCFOPVenda = nullptr;
    // The CFOP lists beside the typed codes, by description.
    QComboBox *cbCFOPEntrada = nullptr;
    QComboBox *cbCFOPVendaPDV = nullptr;
    QComboBox *cbCFOPVenda = nullptr;
    QComboBox *cbGenero = nullptr;
    QLineEdit *edtCodGenero = nullptr;
    QLineEdit *edtLocalizacao = nullptr;
    QLineEdit *edtObs1 = nullptr;
    QLineEdit *edtObs2 = nullptr;
    QLineEdit *edtObs3 = nullptr;
    QLineEdit *edtObs4 = nullptr;
    QLabel *Image5 = nullptr;
    QLabel *lblRefDetalhes = nullptr;
    QLineEdit *DBEdit2 = nullptr;
    QGroupBox *rgImportado = nullptr;
    QButtonGroup *rgImportadoButtons = nullptr;
    // "CONFIGURAÇÃO DO PRODUTO"
    QLineEdit *edtRefConf = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *btnFoto = nullptr;
    QLabel *Image4 = nullptr;
    QLabel *lblSecaoConf = nullptr;
    QLabel *lblReferenciaConf = nullptr;
    QLabel *lblDescricaoConf = nullptr;
    QLabel *lblVlDollar = nullptr;
    QLabel *lblVlOuro = nullptr;
    QLabel *lblArquivoFoto = nullptr;
    QLabel *lblArmazenamentoFoto = nullptr;
    QLineEdit *edtDun = nullptr;
    QLineEdit *edtcamada = nullptr;
    QLineEdit *edtPesoPeca = nullptr;
    QLineEdit *edtpecaporkg = nullptr;
    QLineEdit *edtfolheacao1 = nullptr;
    QLineEdit *edtPDollar = nullptr;
    QLineEdit *edtcompra = nullptr;
    QLineEdit *edtMObra = nullptr;
    QLineEdit *edtPedra = nullptr;
    QLineEdit *edtoutros = nullptr;
    QLineEdit *edtPrCustoAC = nullptr;
    QLineEdit *edtVlSugeridoPR = nullptr;
    QLineEdit *PrFinalAC = nullptr;
    QLineEdit *edtPDollarBR = nullptr;
    QLineEdit *edtpcompra2 = nullptr;
    QLineEdit *edtMObraBruto = nullptr;
    QLineEdit *edtPredraBruto = nullptr;
    QLineEdit *edtOutrosBruto = nullptr;
    QLineEdit *edtPrCustoBruto = nullptr;
    QLineEdit *edtVlSugeridoBR = nullptr;
    QLineEdit *edtPrBruto = nullptr;
    QLineEdit *edtprecodecusto = nullptr;
    QLineEdit *edtPrecoFinalNQ = nullptr;
    QLineEdit *edtprecofinal1 = nullptr; // hidden: carries the plated price into its column
    QLineEdit *edtcalindice1 = nullptr;
    QLineEdit *edtvendaindice = nullptr;
    QLineEdit *edtValorFolheado = nullptr;
    QLineEdit *DBEdit4 = nullptr; // the plated price, as the kit's factory price
    QLineEdit *DBEdit1 = nullptr;
    QLineEdit *edtVlKit = nullptr;
    QLineEdit *edtBanhoS = nullptr;
    QLineEdit *edtMObraS = nullptr;
    QLineEdit *edtPrFinalSE = nullptr;
    // The hidden "PREÇO FOR YOU" group: the for-you price and the company's markup.
    QWidget *grpForYou = nullptr;
    QLineEdit *edtVlVendaFY = nullptr;
    QLineEdit *edtMarkupFY = nullptr;
    QLineEdit *edtMargemAC = nullptr;
    QLineEdit *MargemPrBruto = nullptr;
    QLineEdit *edtmargemdelucro = nullptr;
    QLineEdit *edtMargemKIT = nullptr;
    QCheckBox *cbAcessorio = nullptr;
    QCheckBox *cbBruto = nullptr;
    QCheckBox *cbFolheado = nullptr;
    QCheckBox *cbKit = nullptr;
    QLabel *lblLucro = nullptr;
    QLabel *lblLucroBruto = nullptr;
    QLabel *lblLucroFolheado = nullptr;
    QLabel *lblLucroKit = nullptr;
    QLabel *lblLucroFY = nullptr;

    // "LISTAGEM"
    QLineEdit *edtLocalizaProduto = nullptr;
    QLineEdit *edtRef = nullptr;
    QButtonGroup *RadioGroup1 = nullptr; // material: S, I, N, all
    QButtonGroup *RadioGroup2 = nullptr; // kind: service, goods, fixed asset, all
    QCheckBox *CheckBox1 = nullptr;      // only with stock
    QCheckBox *CheckBox4 = nullptr;      // only with negative stock
    QCheckBox *CheckBox2 = nullptr;      // by section
    QCheckBox *CheckBox3 = nullptr;      // by department
    QCheckBox *CheckBox5 = nullptr;      // without deleted products
    QCheckBox *CheckBox6 = nullptr;      // only with a factory price of zero
    QComboBox *DBLookupComboBox1 = nullptr; // sections
    QComboBox *DBLookupComboBox2 = nullptr; // departments
    QLabel *lblQuantidade = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    // The offer lists beside each group's "EM OFERTA" box.
    QPushButton *btnOfertaAcessorio = nullptr;
    QPushButton *btnOfertaBruto = nullptr;
    QPushButton *btnOfertaFolheado = nullptr;
    QPushButton *btnOfertaKit = nullptr;

    platform::Query *tblCadProd = nullptr;
    platform::Query *qryProd = nullptr;
    platform::Query *qrySec = nullptr;
    platform::Query *qryDepartamento = nullptr;
    platform::Query *qryRel = nullptr;
    platform::Query *qryAcha = nullptr;
    platform::Query *qrySecao = nullptr;
    platform::Query *qryFornec = nullptr;
    platform::Query *qryNCM = nullptr;
    platform::Query *qryParametros = nullptr;
    platform::Query *qryCadparametros = nullptr;
    platform::Query *qryParamGerais = nullptr;
    platform::Query *qryReferencia = nullptr;
    platform::Query *qryUpdate = nullptr;
    platform::Query *qryAlteracoes = nullptr;
    platform::Query *qryCFOPDentro = nullptr;
    platform::Query *qryCFOPFora = nullptr;
    platform::Query *qryCFOPVendaPDV = nullptr;
    platform::Query *qryGernero = nullptr;

    // Record steps, as the buttons run them.
    void BitBtn1Click();
    void btnNovoClick();
    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnExcluirClick();
    void btnSairClick();
    void btnReferenciaClick();
    void btnGerarClick();
    void btnFotoClick();
    void edtSecaoExit();
    void edtCodFornecExit();
    void edtMargemKITExit();
    void Timer1Timer();
    void ApplyPisCofinsRates(const QString &code);
    void navigate(int step); // 0 first, -1 previous, 1 next, 2 last
    void listProducts();        // the listing with its filters
    void edtRefKeyEnter();      // the listing by reference
    void openListedProduct();   // a double click or Enter on the listing
    void printOffers(int group); // offerprint::Group

    // A mass price change run while this screen is open. Before it changes
    // prices the product shown is let go, so no stale price is shown or
    // saved over the new one; false when the clerk keeps a product he is
    // editing (asked to save it first), and then the change waits. On the
    // change's window being left, the product is shown again with its prices
    // as stored: found again by the reference typed for "PROCURAR", else the
    // product that was shown. A product being edited is left as typed.
    bool releaseForPriceChange();
    void showAfterPriceChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A field of a price group: typed by the user, worked out by the screen
    // (read-only), or one of the company's margins (parameters, read-only).
    enum PriceKind { Typed, Worked, Margin };
    struct PriceField
    {
        QLineEdit **into;
        const char *name;
        const char *caption;
        const char *field;
        const char *format;
        PriceKind kind = Typed;
    };

    bool takePick(bool section, const QVariant &value);
    void openPickSearch(bool section);
    void createControls();
    void layOut();
    void connectHandlers();
    void connectButtons();
    void connectFieldsAndRow();
    void connectPriceFormation();

    // The screen's parts, each declaring its controls and laying them out.
    void createDatasets();
    void createHeader();
    QWidget *createProductPanel();
    QWidget *createDetailsPage();
    void createTaxCodes();
    QWidget *createConfigPage();
    QWidget *createListPage();
    QPushButton *offerListButton(const char *name, int group);
    QWidget *platingGroup();
    QWidget *accessoryGroup();
    QWidget *grossGroup();
    QWidget *platedGroup();
    QWidget *kitGroup();
    QWidget *serviceGroup();
    QWidget *forYouGroup();
    QGroupBox *priceGroup(const char16_t *title, std::initializer_list<PriceField> fields,
                          QCheckBox *offer = nullptr, QLabel *profit = nullptr,
                          QLabel *moreProfit = nullptr, QPushButton *offerList = nullptr);

    QLineEdit *productEdit(const char *name, const char *field, int maxLength = 0);
    QCheckBox *productCheck(const char *name, const QString &caption, const char *field);
    QComboBox *productLookup(const char *name, const char *field, platform::Query *list,
                             const char *key, const char *caption);
    QCheckBox *offerBox(const char *name, const char *field);
    QLabel *picture(const char *name);
    QLineEdit *priceEdit(const char *name, const char *field, const char *format);
    QLineEdit *marginEdit(const char *name, const char *field);
    QComboBox *codeCombo(const char *name, const char *field,
                         const QList<std::pair<QString, QString>> &items);
    void onLeave(QLineEdit *edit, std::function<void()> step);
    void onFocusLeave(QLineEdit *edit, std::function<void()> step);
    QGroupBox *radioGroup(const char *name, const QString &caption, const char *field,
                          const QStringList &captions, const QStringList &values,
                          QButtonGroup **buttons, int columns);

    void openProduct(const QVariant &code);
    // The product's code and reference for tblCadProd: the code, or without
    // one the first product of the reference.
    void bindProduct(const QVariant &code, const QString &reference);
    // Shows the product read by read() with its names and photo, the form
    // updated once; false, the product shown kept, when read() found none.
    bool showProduct(const std::function<bool()> &read);
    void readNames();
    void showPhoto();
    void showChosenPhoto(const QString &fileName);
    bool editing() const;
    QVariant m_releasedProduct; // the product shown when a price change let it go
    void dataChanged();
    void moveFocusOffFields();
    void lockPriceFields();
    void enablePriceFields();
    QList<QWidget *> familyPriceFields(const QString &reference) const;
    bool leaveProduct();
    bool navigable() const;
    void readNavigationSet();
    void applyOfferState();
    void showProfitLabels();
    void setPanelTabOrder(const QList<QWidget *> &order);
    void applyRights();

    priceformation::Parameters loadParameters();
    priceformation::Prices readPrices() const;
    void writePrices(const priceformation::Prices &p);
    void recalc(const std::function<priceformation::Prices(priceformation::Prices,
                                                           const priceformation::Parameters &)> &step);
    void checkKitMarkup(const priceformation::Parameters &params);
    bool kitMarkupRefused(platform::Money markup, const priceformation::Parameters &params);
    bool writePriceHistory(platform::Query &product);
    void keepProposedReferenceFree(platform::Query &product);
    void drawBarcode();
    QString photoFolder();

    bool m_newProduct = false;
    QVariant m_shownBeforeNew; // the product on the screen when "Novo" was pressed, back at "Cancelar"
    QString m_proposedReference; // the reference the section proposed to the product being typed
    QString m_proposedTaken;     // a proposed reference another product took before the save
    // The product found by its reference, whose prefix the steps go through:
    // its products are read at the first step, not at every find.
    struct PendingPrefix
    {
        QString reference;
        QVariant code;
    };
    std::optional<PendingPrefix> m_pendingPrefix;
    // While a product is read in or saved, the screen follows it once at the
    // end, not at every close, open and post of its datasets.
    bool m_readingProduct = false;
    QVariant m_sectionApplied; // the section whose margins the product holds
    QWidget *m_productPanel = nullptr;
    QWidget *m_configPage = nullptr;
    QWidget *m_detailsPage = nullptr;
    QList<QWidget *> m_priceFields;
    QList<QWidget *> m_dataFields;
    QHash<QString, QWidget *> m_groups; // price groups by caption
    QHash<QObject *, std::function<void()>> m_focusLeave; // steps run on every leave
};
