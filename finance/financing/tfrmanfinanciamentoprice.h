#pragma once

#include "app/tfrmmodelo.h"
#include "finance/financing/pricefinancing.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// The PRICE financing calculator: the amount financed, the monthly rate and
// the number of instalments give the fixed instalment, the interest and the
// final amount; the result prints as a short sheet to be signed.
class TfrmAnFinanciamentoPRICE : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmAnFinanciamentoPRICE(QWidget *owner = nullptr);

    QPushButton *btnCalcular = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    QLineEdit *ValorP = nullptr;
    QLineEdit *TaxaP = nullptr;
    QLineEdit *Prestacao = nullptr;
    QLabel *LPrestacaoC = nullptr;
    QLabel *LJurosC = nullptr;
    QLabel *LValorC = nullptr;
    QLabel *LCoeficiente = nullptr;

    // The figures of the last calculation, as shown.
    const std::optional<finance::PriceFinancing> &result() const { return m_result; }

    // False when the typed figures were refused (the user was told).
    bool btnCalcularClick();
    void btnImprimirClick();
    void btnSairClick();

private:
    void createControls();
    void layOut();
    void connectHandlers();

    std::optional<finance::PriceFinancing> m_result;
    platform::Money m_amount;
};
