#pragma once
// The fuel a date range left without a fiscal coupon: per fuel the litres the pumps (or one
// employee's fuellings) delivered less the calibrations, corrected by the day's ECF sale
// adjustment, against the litres the coupons and the other fiscal documents of the range hold.

#include "platform/currency.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <functional>
#include <vector>

namespace kvt::fiscal {

struct CombustivelComplementar {
    QString codigo;   // "A", "AA", "D", "DA", "G", "GA"
    kvt::Currency litrosBomba, valorBomba, litrosAfericao, totalAfericao, litrosCupom, valorCupom;
};

struct PeriodoComplementar {
    int empresa = 0;
    QDate inicial, final;
    bool porFuncionario = false;
    int funcionario = 0;
};

// The pump figures of the range, the six fuels in their order: false when the range has no pump
// reading (or no fuelling of the employee) at all. One grouped query (the employee's fuellings:
// live and archived, one union).
bool LeBombasComplementar(const PeriodoComplementar& p, std::vector<CombustivelComplementar>& combustiveis);

// The calibrations taken off, the day's ECF sale adjustment, then what the coupons (one grouped
// query) and the other fiscal documents hold. `log` gets the trail's texts; `litrosCupons`, when
// given, the coupons' litres by the fuel code as the coupon lines hold it.
void ApuraCoberturaComplementar(const PeriodoComplementar& p, std::vector<CombustivelComplementar>& combustiveis,
                                const std::function<void(const QString&)>& log,
                                QMap<QString, kvt::Currency>* litrosCupons = nullptr);

// The product of a fuel: the nozzles' product and its register. False when the fuel has no
// nozzle or its product is not registered.
struct ProdutoComplementarCombustivel {
    int codigo = 0;
    QString nome, unidade;
    int aliquota = 0;
    kvt::Currency precoCusto;
};
bool ProdutoDoCombustivel(int empresa, const QString& combustivel, ProdutoComplementarCombustivel& produto);

// The unit price of the product: its stock's sale price, or the fuel's average price when that
// lies strictly between the cost and the sale price. False when the product has no stock row.
bool PrecoComplementar(int empresa, const QString& combustivel, const ProdutoComplementarCombustivel& produto,
                       kvt::Currency& preco);

// A number in log and audit texts: comma decimals, no thousands separator, no trailing zeros.
QString NumeroSimples(kvt::Currency v);

}  // namespace kvt::fiscal
