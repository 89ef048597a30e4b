#pragma once
// The complementary coupon's work file "\VB5\KVT\DATA\CUPOM_COMPLEMENTAR.TXT" (current drive):
// written by a print run of a complementary-coupon screen, one fixed-width line per item to put
// on the fiscal printer, then a line beginning with "FIM"; read back line by line when the coupon
// is issued. The shop's and the fuel's screens share the file and its columns but not the widths
// of the code and of the quantity, which each layout gives. Numbers carry the Brazilian decimal
// comma and no thousands separator. Windows-1252, CR LF; every print run starts a fresh file.
//
// Also here: the number texts of the Bematech function set the complementary coupons send.

#include "platform/currency.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace kvt::fiscal {

// The columns of a line: code ("0000" or "00000"), name (40), unit (2), tax-rate code ("00"),
// quantity (13: "0000000000,00" or "000000000,000"), unit price (15, "0000000000,0000"), value
// (13, "0000000000,00").
struct LayoutCupomComplementar {
    int digitosCodigo = 4;
    int casasQuantidade = 2;
    int largura() const { return digitosCodigo + 40 + 2 + 2 + 13 + 15 + 13; }
};
// The shop's lines (89 columns) and the fuel's (90 columns, litres with three decimals).
inline constexpr LayoutCupomComplementar kLayoutCupomConveniencia{4, 2};
inline constexpr LayoutCupomComplementar kLayoutCupomCombustivel{5, 3};

struct ItemCupomComplementar {
    int codigo = 0;
    QString nome;
    QString unidade;
    int aliquota = 0;
    kvt::Currency quantidade;
    kvt::Currency precoUnitario;
    kvt::Currency valor;
};

// The Windows path of the work file.
QString ArquivoCupomComplementar();

// Why an item cannot go on the coupon: its code or tax-rate code wider than the layout's field,
// a unit price from 1 000 000 or a quantity from 10 000 (the printer's fields), a quantity or a
// price not above zero. Empty when it fits.
QString ItemForaDoCupom(const LayoutCupomComplementar& layout, const ItemCupomComplementar& item);
// An item left without its coupon as the clerk is told of it: "NAME (quantity UNIT)".
QString DescricaoItemNaoEmitido(const ItemCupomComplementar& item);

// The line of an item (which must fit) and an item read from a line. A line that does not have
// the layout's width, or whose numbers are not numbers, is refused with the reason.
QString LinhaCupomComplementar(const LayoutCupomComplementar& layout, const ItemCupomComplementar& item);
bool LeLinhaCupomComplementar(const LayoutCupomComplementar& layout, const QString& linha,
                              ItemCupomComplementar& item, QString* erro = nullptr);
// A line that ends the items.
bool FimCupomComplementar(const QString& linha);

// The file written by a print run: created empty at `cria`, one line per item, the "FIM" line,
// closed by `fecha` (or when the object goes).
class GravacaoCupomComplementar {
public:
    explicit GravacaoCupomComplementar(const LayoutCupomComplementar& layout) : layout_(layout) {}
    ~GravacaoCupomComplementar() { fecha(); }
    // False (and the reason) when the folder or the file cannot be created.
    bool cria(QString* erro = nullptr);
    bool aberto() const { return arquivo_ != nullptr; }
    bool escreve(const ItemCupomComplementar& item);
    bool escreveFim();
    void fecha();

private:
    bool grava(const QString& linha);
    LayoutCupomComplementar layout_;
    std::unique_ptr<QFile> arquivo_;
};

// The work file read back up to its "FIM" line (or its end). A line without the layout's width
// stops the reading there: `linhaRecusada` holds it, and `itens` what came before.
struct LeituraCupomComplementar {
    bool lido = false;                  // the file could be opened
    std::vector<ItemCupomComplementar> itens;
    QStringList linhas;                 // the lines of `itens`, as written
    QString linhaRecusada;
    QString erro;
    bool recusada() const { return !erro.isEmpty(); }
};
LeituraCupomComplementar LeCupomComplementar(const LayoutCupomComplementar& layout);

// The Bematech number texts, digits only: the price "000000.000" (9), the quantity "0000.000"
// (7), each rounded to three places; a value "000000000000.00" (14) to two places.
QString PrecoBematech(kvt::Currency preco);
QString QuantidadeBematech(kvt::Currency quantidade);
QString ValorBematech(kvt::Currency valor);
// Surcharge or discount of an item: "00000000.00" without separator (10).
QString AjusteItemBematech(kvt::Currency valor);
// The cash payment form as the coupons send it: "Dinheiro" padded to 16.
QString FormaDinheiroBematech();
// The message that closes a complementary coupon: two printer lines of 48 characters, the
// maker's name and support telephone ([CUPOM FISCAL] "Telefone Suporte") and the line of trade.
QString RodapeCupomComplementar();

}  // namespace kvt::fiscal
