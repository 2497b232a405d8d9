#pragma once

#include "app/tfrmmodelo.h"
#include "platform/connection.h"
#include "platform/windowregistry.h"
#include "reports/sales/saleshandoffs.h"

class QLabel;
class QPushButton;

namespace platform {
class DBGrid;
class Query;
}

// Every receivable title of one city billed in a period, with its term and species.
class TfrmRelacaoDeTitulos : public TfrmModelo, public platform::Takes<CityTitles>
{
    Q_OBJECT

public:
    explicit TfrmRelacaoDeTitulos(QWidget *owner = nullptr);
    void prepare(const CityTitles &city) override;

    QPushButton *btnSair = nullptr;
    QLabel *lblCidade = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryTitulos = nullptr;

private:
    // A period of years of titles: its statements wait the long limit.
    platform::LongJob m_longJob;
};
