#pragma once

#include "app/tfrmmodelo.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class DBGrid;
class Query;
} // namespace platform

// The product lookup reached by F7 from every screen: the products of the
// price table narrowed by description, codes, reference or application, with
// their stock, price, section and supplier, and the product's picture.
class TfrmConsultaProdutos : public TfrmModelo
{
    Q_OBJECT

public:
    // The filters of "Filtros:", in their order.
    enum Filtro { Descricao, CodInterno, CodFabricante, CodBarras, Referencia, Aplicacao };

    explicit TfrmConsultaProdutos(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr; // departments
    QComboBox *DBLookupComboBox2 = nullptr; // sections
    QCheckBox *CheckBox2 = nullptr;
    QCheckBox *CheckBox3 = nullptr;
    QGroupBox *RadioGroup1 = nullptr;
    QButtonGroup *filtros = nullptr;
    QLabel *lblQuantidade = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QFrame *pnlImagem = nullptr;
    QLabel *lblDescricaoImagem = nullptr;
    QLabel *Image1 = nullptr;

    platform::Query *qryProdutos = nullptr;
    platform::Query *qryDepto = nullptr;
    platform::Query *qrySecao = nullptr;
    platform::Query *qryParametros = nullptr;
    platform::Query *qryFoto = nullptr;

    void Edit1Change();
    void RadioGroup1Click();
    void DBLookupComboBox1CloseUp();
    void DBLookupComboBox2CloseUp();
    void CheckBox3Click();
    void ImagemdoProduto1Click();
    void Image1Click();
    void btnSairClick();

    // The grid column of a field, for showing and hiding it.
    int columnOf(const QString &field) const;

protected:
    void FormKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void layoutControls();
    void connectControls();
    void FormCreate();
    void fillCombo(QComboBox *combo, platform::Query *list, const char *key, const char *text);
};
