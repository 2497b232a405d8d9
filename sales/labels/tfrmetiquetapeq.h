#pragma once

#include "sales/labels/labelwindow.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}

// Collects pieces sold by gold index into the label work table, so many
// pieces a label, and prints small labels for them, five a row (or in the
// thermal printer's layout).
class TfrmEtiquetaPeq : public LabelWindow
{
    Q_OBJECT

public:
    explicit TfrmEtiquetaPeq(QWidget *owner = nullptr);

    QLineEdit *edtCodProd = nullptr;
    QLabel *lblDescricao = nullptr;
    QLabel *Image1 = nullptr;
    QLineEdit *edtQnt = nullptr;
    QLineEdit *edtQntPorEtiqueta = nullptr;
    QGroupBox *RadioGroup3 = nullptr; // "Padronização"
    QButtonGroup *RadioGroup3Items = nullptr;
    QGroupBox *RadioGroup1 = nullptr; // "Tipo de Etiqueta"
    QButtonGroup *RadioGroup1Items = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "FORMATO DA TÉRMICA"
    QCheckBox *CheckBox2 = nullptr; // "Informar Preço"
    QPushButton *Button1 = nullptr; // "Inserir"

    platform::Query *qryProduto = nullptr;
    platform::Query *qryParametros = nullptr;
    platform::Query *qryImpressao = nullptr;

    void btnNovoClick();
    void btnCancelarClick();
    void edtCodProdExit();
    void edtQntExit();
    void RadioGroup3Click();
    void Button1Click();
    void btnImprimirClick();

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void setCollecting(bool collecting);
    void readGrid() override;
    QString standardPieces() const;

    bool m_byReference = false; // after a printout the list goes by reference
};
