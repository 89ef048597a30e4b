#include "livros.h"

#include "platform/currency.h"
#include "platform/db/recordset.h"
#include "platform/db/value.h"
#include "records/cMovimentoCaixaPista.h"
#include "records/cVendaTransferidaLubrificante.h"
#include "records/schema.h"
#include "shell/kvt_variaveis_globais.h"
#include "platform/clock.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>

namespace kvt::test {

namespace {

using kvt::Currency;
using kvt::db::Recordset;

enum class Livro { Pista, Caixa };

const char* nomeLivro(Livro l) { return l == Livro::Pista ? "MovimentoCaixaPista" : "Movimento_Caixa"; }

// One row of a source table, read by column name.
struct Linha {
    const Recordset* rs = nullptr;
    int r = 0;
    kvt::db::Field operator()(const char* coluna) const { return rs->at(r, QString::fromLatin1(coluna)); }
    QString texto(const char* coluna) const { return (*this)(coluna).toString().trimmed(); }
    int inteiro(const char* coluna) const { return (*this)(coluna).toInt(); }
    Currency valor(const char* coluna) const { return (*this)(coluna).toCurrency(); }
};

// A ledger or cash-book entry, with the sources found naming it.
struct Entrada {
    QDate data;
    int numero = 0;
    Currency valor;
    QString chave;          // the ledger's "Dados Interno"
    int periodo = 0;
    int ilha = 0;
    int tipo = 0;           // the ledger's cash type
    int historico = 0;      // the cash book's standard history
    QString credito;
    QString complemento;
    int tipoLancamento = 0; // the cash book's entry type (2: automatic)
    int origem = 0;         // the ledger's origin code (a screen's own from its menu, or an island-cash call's)
    int ecf = 0;            // the ledger's till (0: written before the tills kept it)
    QString documento;      // the ledger's document text
    QStringList fontes;     // the sources naming it, as told in a message
    Currency somaFontes;    // what the sources sharing it add up to
    bool compartilhada = false;
};

using Chave = std::pair<QDate, int>;

QString dataTexto(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

QString descreve(Livro l, const Entrada& e)
{
    return QString::fromLatin1(nomeLivro(l)) + QStringLiteral(" %1 nº %2 (%3, \"%4\")")
                                                   .arg(dataTexto(e.data))
                                                   .arg(e.numero)
                                                   .arg(e.valor.toString(), e.chave);
}

// A table whose rows post one entry each (or share one, `compartilhada`), named by its number
// in `colunaNumero` at the date in `colunaData`.
struct Fonte {
    Livro livro;
    const char* tabela;
    const char* colunaNumero;
    const char* colunaData;
    // What the entry must hold: its amount, the sum of these columns (none: the entry's amount is
    // not the row's), as a positive amount where `valorAbsoluto`; its key as the posting builds it
    // (exact, or the start of it when it ends in "|@|" and the row's number follows); the shift,
    // island and cash type columns (null: not held by the row).
    std::vector<const char*> colunasValor;
    std::function<QString(const Linha&)> chave;
    // Or the posting's own key builder, given the row's `colunaChave`.
    const char* colunaChave = nullptr;
    QString (*chaveDoCodigo)(int) = nullptr;
    QString (*chaveDoTexto)(const QString&) = nullptr;
    const char* colunaPeriodo = nullptr;
    const char* colunaIlha = nullptr;
    // The ledger's cash type of the entry. Where the row determines it, the type it names (0: this
    // row does not). Else the type its screen posts from the menu (the screen's own origin); an
    // island-cash call passes its own type and origin, which no row keeps (and the call's reader
    // takes any whole number): not told.
    std::function<int(const Linha&)> tipoDaLinha = nullptr;
    int tipoDoMenu = 0;
    int origemDoMenu = 0;
    // Columns computed beside the row's own (the table is read as `t`).
    const char* colunasExtras = nullptr;
    // Whether the row must post (null: the row posts when it names an entry; the Fonte's comment
    // says why a row may post nothing).
    std::function<bool(const Linha&)> deveLancar;
    // And: rows dated (`colunaData`) before the re-posting's first day were posted by the former
    // system, which the re-posting leaves alone, and its entries may be gone; the later ones must
    // post.
    bool desdeReprocessamento = false;
    // The integration without which the row is saved unposted on purpose (told to the user).
    const char* integracao = nullptr;
    // Or the integration named by the row.
    std::function<QString(const Linha&)> integracaoDe = nullptr;
    bool compartilhada = false;
    // The entry is the settling company's, which the row does not keep (a note line of one
    // company settled from another's office): found in the row's company, else in another's.
    bool empresaQueBaixa = false;
    std::function<QString(const Linha&)> nome;
    const char* onde = "";   // rows of the table this source is about
    bool valorAbsoluto = false;
    // A fuelling note's total is at the pump's price: its entry holds what the coupon charged, the
    // customer's unit discount (a surcharge, negative) times the quantity, in cents, less.
    bool liquidoDoDesconto = false;

    bool temChave() const { return chave || chaveDoCodigo || chaveDoTexto; }
    QString chaveDe(const Linha& l) const
    {
        if (chaveDoCodigo) return chaveDoCodigo(l.inteiro(colunaChave));
        if (chaveDoTexto) return chaveDoTexto(l.texto(colunaChave));
        return chave(l);
    }
    bool temRegra() const { return deveLancar || desdeReprocessamento; }
    // A row of the former system's days: what it names is the former system's.
    bool doSistemaAnterior(const Linha& l) const
    {
        return desdeReprocessamento && l(colunaData).toDate() < kInicioReprocessamento;
    }
    bool lanca(const Linha& l) const { return !doSistemaAnterior(l) && (!deveLancar || deveLancar(l)); }

    bool temValor() const { return !colunasValor.empty(); }
    Currency valor(const Linha& l) const
    {
        Currency total;
        for (const char* c : colunasValor) total += l.valor(c);
        if (liquidoDoDesconto)
            total -= (l.valor("Valor Desconto Unitario") * l.valor("Quantidade")).round(2, kvt::Rounding::HalfAwayFromZero);
        return valorAbsoluto ? total.abs() : total;
    }
};



// A table of post-dated cheques: each names the entry of the shift that took it, under the
// drawer's account.
Fonte chequePrazo(const char* tabela, const char* rotulo)
{
    return {.livro = Livro::Pista,
            .tabela = tabela,
            .colunaNumero = "Numero do Movimento do Caixa",
            .colunaData = "Data de Emissao",
            .colunasValor = {"Valor"},
            .colunaChave = "Numero da Conta",
            .chaveDoTexto = &chave_pista::ChequePrazo,
            .colunaPeriodo = "Periodo",
            .colunaIlha = "Numero da Ilha",
            .tipoDoMenu = 2,
            .origemDoMenu = 5,
            // A cheque typed in (movement type 3) posts nothing from its screen; the re-posting
            // gives it an entry, then checked as any.
            .deveLancar = [](const Linha& l) {
                return l.texto("Tipo do Movimento") != QLatin1String("3") || l.inteiro("Numero do Movimento do Caixa") > 0;
            },
            .desdeReprocessamento = true,
            .integracao = "CHEQUE PRE-DATADO",
            .nome =
                [rotulo](const Linha& l) {
                    return QString::fromLatin1(rotulo) +
                           QStringLiteral(" %1/%2").arg(l.texto("Numero da Conta"), l.texto("Numero do Cheque"));
                }};
}

// A forecourt till's note carries the sale's cash type, as its entry; the shop writes its notes
// one type below the item's, under an entry of the till's type.
int tipoDaNota(const Linha& l)
{
    return l.texto("Emitente") == QLatin1String("CONV.") ? 0 : l.texto("Tipo do Movimento").toInt();
}

// Whether a bill (the table read as `t`) is a remainder: known by the settlement it remains of.
#define KVT_RESTANTE                                                                                                   \
    "CASE WHEN EXISTS (SELECT 1 FROM Baixa_Duplicata_Receber b WHERE b.Empresa = t.Empresa"                            \
    " AND b.[Codigo do Cliente] = t.[Codigo do Cliente] AND b.[Data de Emissao] = t.[Data de Emissao]"                 \
    " AND b.[Numero do Documento] <> t.[Numero do Documento] AND b.[Valor Restante] > 0"                               \
    " AND b.[Valor Restante] = t.[Valor do Vencimento]"                                                                \
    " AND b.[Data do Vencimento do Restante] = t.[Data do Vencimento]) THEN 1 ELSE 0 END AS [Restante]"
// Whether a bill is a period settlement's: its note lines, settled one by one (Situacao 0), carry
// its number and posted each its own settlement.
#define KVT_DO_PERIODO                                                                                                 \
    "CASE WHEN EXISTS (SELECT 1 FROM Baixa_Nota_Abastecimento n WHERE n.[Codigo do Cliente] = t.[Codigo do Cliente]"   \
    " AND n.[Numero da Duplicata] = t.[Numero do Documento] AND n.Situacao = 0) THEN 1 ELSE 0 END AS [Do Periodo]"

// A bill's issue posting, in the open or the settled table. A remainder posts none (its debt was
// posted by the bill it remains of), nor a period settlement's bill (its notes' settlements hold it).
Fonte duplicata(const char* tabela, const char* rotulo)
{
    return {.livro = Livro::Caixa,
            .tabela = tabela,
            .colunaNumero = "Numero do Movimento",
            .colunaData = "Data de Emissao",
            .colunasValor = {"Valor do Vencimento"},
            .chave = nullptr,
            .colunasExtras = KVT_RESTANTE ", " KVT_DO_PERIODO,
            .deveLancar = [](const Linha& l) { return l.inteiro("Restante") == 0 && l.inteiro("Do Periodo") == 0; },
            .integracao = "DUPLICATAS A RECEBER",
            .nome = [rotulo](const Linha& l) {
                return QString::fromLatin1(rotulo) + QStringLiteral(" %1").arg(l.inteiro("Numero do Documento")) +
                       (l.inteiro("Restante") ? QStringLiteral(" (restante)") : QString()) +
                       (l.inteiro("Do Periodo") ? QStringLiteral(" (baixa por período)") : QString());
            }};
}

// The word a composition line posts under, by its name (none: the line posts nothing).
QString palavraDaComposicao(const QString& nome)
{
    const QString n = nome.toUpper();
    QString palavra;
    if (n.contains(u"DINHEIRO")) palavra = QStringLiteral("DINHEIRO");
    if (n.contains(u"MOEDA")) palavra = QStringLiteral("MOEDA");
    if (n.contains(u"DESPESA")) palavra = QStringLiteral("DESPESA CAIXA");
    if (n.contains(u"VISTA") && n.contains(u"CHEQUE")) palavra = QStringLiteral("CHEQUE A VISTA");
    return palavra;
}

// Every table whose rows post into the books, and how each row names its entry.
const std::vector<Fonte>& fontes()
{
    static const std::vector<Fonte> tabela = {
        // Expenses paid out of a shift's cash: always posted, under their number.
        {.livro = Livro::Pista,
         .tabela = "Movimento_Despesa_Caixa",
         .colunaNumero = "Numero do Movimento do Caixa Pista",
         .colunaData = "Data do Movimento",
         .colunasValor = {"Valor"},
         .colunaChave = "Registro",
         .chaveDoCodigo = &chave_pista::Despesa,
         .colunaPeriodo = "Periodo",
         .colunaIlha = "Numero da Ilha",
         // Expenses before 01/10/2004 were posted by the former system, which the re-posting
         // leaves alone.
         .tipoDoMenu = 2,
         .desdeReprocessamento = true,
         .integracao = "DESPESA CAIXA",
         .nome = [](const Linha& l) { return QStringLiteral("despesa registro %1").arg(l.inteiro("Registro")); }},
        // Shortages, surpluses (negative) and staff vouchers: a voucher posts only when paid out
        // of the island's cash.
        {.livro = Livro::Pista,
         .tabela = "Movimento_Falta_Caixa",
         .colunaNumero = "Numero do Movimento do Caixa",
         .colunaData = "Data",
         .colunasValor = {"Valor"},
         .chave =
             [](const Linha& l) {
                 return chave_pista::Falta(l.texto("Tipo de Movimento"), l.inteiro("Codigo do Funcionario"), l.inteiro("Ordem"));
             },
         .colunaPeriodo = "Periodo",
         .colunaIlha = "Numero da Ilha",
         .tipoDoMenu = 2,
         .deveLancar =
             [](const Linha& l) { return l.texto("Tipo de Movimento") != QLatin1String("V") || l("Caixa da Pista").toBool(); },
         .nome =
             [](const Linha& l) {
                 return QStringLiteral("falta de caixa %1 %2 funcionário %3 ordem %4")
                     .arg(l.texto("Tipo de Movimento"), dataTexto(l("Data").toDate()))
                     .arg(l.inteiro("Codigo do Funcionario"))
                     .arg(l.inteiro("Ordem"));
             },
         .valorAbsoluto = true},
        // Cards typed on the card screen or taken at a till, open or settled: each posts under its
        // brand's integration ("CARTAO " and the brand's name).
        {.livro = Livro::Pista,
         .tabela = "Movimento_Cartao_Credito",
         .colunaNumero = "Numero do Movimento do Caixa",
         .colunaData = "Data de Emissao",
         .colunasValor = {"Valor"},
         .colunaChave = "Codigo do Cartao",
         .chaveDoCodigo = &chave_pista::Cartao,
         .colunaPeriodo = "Periodo",
         .colunaIlha = "Ilha",
         // A till's card carries the sale's cash type, as its entry; one typed on the card screen
         // carries the kind of cash typed, its entry the screen's.
         .tipoDaLinha = [](const Linha& l) { return l.inteiro("Codigo da Ecf") > 0 ? l.texto("Tipo do Movimento").toInt() : 0; },
         .tipoDoMenu = 2,
         .colunasExtras = "(SELECT c.Nome FROM Cartao_Credito c WHERE c.Codigo = t.[Codigo do Cartao]) AS [Nome do Cartao]",
         .deveLancar = [](const Linha&) { return true; },
         .desdeReprocessamento = true,
         .integracaoDe = [](const Linha& l) { return QStringLiteral("CARTAO ") + l.texto("Nome do Cartao"); },
         .compartilhada = true,
         .nome =
             [](const Linha& l) {
                 return QStringLiteral("cartão %1 lançamento %2").arg(l.inteiro("Codigo do Cartao")).arg(l.inteiro("Numero do Lancamento"));
             }},
        // Post-dated cheques of a shift, pending or settled (deposited or cashed): the entry the
        // shift posted when it took the cheque moves with it to the settled table and back.
        chequePrazo("Movimento_Cheque", "cheque"),
        chequePrazo("Baixa_Cheque", "cheque baixado"),
        // Pump calibrations: one entry, named twice by the row. Only a calibration typed from the
        // island cash posts; one typed from the menu posts nothing, which the row does not keep, so
        // it posts when it names an entry.
        {.livro = Livro::Pista,
         .tabela = "Movimento_Afericao",
         .colunaNumero = "Numero do Movimento do Caixa Debito",
         .colunaData = "Data",
         .colunasValor = {"Valor Total"},
         .colunaChave = "Codigo da Bomba",
         .chaveDoCodigo = &chave_pista::Afericao,
         .colunaPeriodo = "Periodo",
         .colunaIlha = "Numero da Ilha",
         .tipoDoMenu = 2,
         .origemDoMenu = 4,
         .nome = [](const Linha& l) { return QStringLiteral("aferição bomba %1").arg(l.inteiro("Codigo da Bomba")); }},
        // The fuelling notes of a sale, open or settled, under the entry of their coupon item
        // (several items of one shop note share one).
        {.livro = Livro::Pista,
         .tabela = "Movimento_Nota_Abastecimento",
         .colunaNumero = "Numero do Movimento Caixa",
         .colunaData = "Data do Abastecimento",
         .colunasValor = {"Valor Total"},
         .colunaChave = "Codigo do Cliente",
         .chaveDoCodigo = &chave_pista::NotaAbastecimento,
         .colunaPeriodo = "Periodo",
         .colunaIlha = "Ilha",
         .tipoDaLinha = &tipoDaNota,
         .deveLancar = [](const Linha&) { return true; },
         .integracao = "NOTA ABASTECIMENTO",
         .compartilhada = true,
         .nome =
             [](const Linha& l) {
                 return QStringLiteral("nota %1 cliente %2 ordem %3")
                     .arg(l.inteiro("Numero da Nota"))
                     .arg(l.inteiro("Codigo do Cliente"))
                     .arg(l.inteiro("Ordem"));
             },
         .liquidoDoDesconto = true},
        {.livro = Livro::Pista,
         .tabela = "Baixa_Nota_Abastecimento",
         .colunaNumero = "Numero do Movimento do Caixa",
         .colunaData = "Data do Abastecimento",
         .colunasValor = {"Valor Total"},
         .colunaChave = "Codigo do Cliente",
         .chaveDoCodigo = &chave_pista::NotaAbastecimento,
         .colunaPeriodo = "Periodo",
         .colunaIlha = "Ilha",
         .tipoDaLinha = &tipoDaNota,
         .deveLancar = [](const Linha&) { return true; },
         .integracao = "NOTA ABASTECIMENTO",
         .compartilhada = true,
         .nome =
             [](const Linha& l) {
                 return QStringLiteral("nota baixada %1 cliente %2 ordem %3")
                     .arg(l.inteiro("Numero da Nota"))
                     .arg(l.inteiro("Codigo do Cliente"))
                     .arg(l.inteiro("Ordem"));
             },
         .liquidoDoDesconto = true},
        // Company cash book. A bill's issue posting ("DUPLICATAS A RECEBER") of its amount, open or
        // settled; a remainder bill (known by the settlement it remains of) posts none: its debt
        // was posted by the bill it remains of.
        duplicata("Duplicata_Receber", "duplicata"),
        duplicata("Baixa_Duplicata_Receber", "duplicata baixada"),
        // A bill's settlement: what was received in cash and cheques; one that received nothing
        // (settled by discount) posts nothing. A period settlement's bill written paid posts
        // nothing either, the same bill paid later on the bill screen posts its payment: the row
        // does not tell them apart, so such a bill's payment is checked when it names an entry.
        {.livro = Livro::Caixa,
         .tabela = "Baixa_Duplicata_Receber",
         .colunaNumero = "Numero do Movimento da Baixa",
         .colunaData = "Data do Pagamento",
         .colunasValor = {"Valor Pago", "Valor Pago Cheque Vista", "Valor Pago Cheque Prazo"},
         .chave = nullptr,
         .colunasExtras = KVT_DO_PERIODO,
         .deveLancar =
             [](const Linha& l) {
                 return (l.inteiro("Do Periodo") == 0 || l.inteiro("Numero do Movimento da Baixa") > 0) &&
                        l.valor("Valor Pago") + l.valor("Valor Pago Cheque Vista") + l.valor("Valor Pago Cheque Prazo") !=
                            Currency();
             },
         .integracao = "BAIXA DUPLICATAS A RECEBER",
         .nome = [](const Linha& l) { return QStringLiteral("baixa da duplicata %1").arg(l.inteiro("Numero do Documento")); }},
        // A note line settled on its own: its total at the settlement date. A line settled by its
        // bill (Situacao -1) posts nothing: the bill's issue posting holds it.
        {.livro = Livro::Caixa,
         .tabela = "Baixa_Nota_Abastecimento",
         .colunaNumero = "Numero do Movimento Financeiro",
         .colunaData = "Data da Baixa",
         .colunasValor = {"Valor Total"},
         .chave = nullptr,
         .deveLancar = [](const Linha& l) { return l.inteiro("Situacao") == 0; },
         .integracao = "DUPLICATAS A RECEBER",
         .empresaQueBaixa = true,
         .nome =
             [](const Linha& l) {
                 return QStringLiteral("baixa da nota %1 cliente %2 ordem %3")
                     .arg(l.inteiro("Numero da Nota"))
                     .arg(l.inteiro("Codigo do Cliente"))
                     .arg(l.inteiro("Ordem"));
             }},
        // The lines of a cash composition: a line of cash, coins, expenses or at-sight cheques
        // posts under "COMPOSICAO CAIXA-" and its word; a line of any other name posts nothing.
        // The re-posting leaves the lines before its first day alone.
        {.livro = Livro::Caixa,
         .tabela = "Movimento_Composicao_Caixa",
         .colunaNumero = "Numero do Movimento do Caixa",
         .colunaData = "Data",
         .colunasValor = {"Valor"},
         .chave = nullptr,
         .colunasExtras = "(SELECT c.Nome FROM Composicao_Caixa c WHERE c.Codigo = t.[Codigo da Composicao]) AS [Nome da Composicao]",
         .deveLancar = [](const Linha& l) { return l.valor("Valor") > Currency() && !palavraDaComposicao(l.texto("Nome da Composicao")).isEmpty(); },
         .desdeReprocessamento = true,
         .integracaoDe = [](const Linha& l) { return QStringLiteral("COMPOSICAO CAIXA-") + palavraDaComposicao(l.texto("Nome da Composicao")); },
         .nome =
             [](const Linha& l) {
                 return QStringLiteral("composição %1 período %2 ilha %3 código %4")
                     .arg(dataTexto(l("Data").toDate()))
                     .arg(l.inteiro("Periodo"))
                     .arg(l.inteiro("Numero da Ilha"))
                     .arg(l.inteiro("Codigo da Composicao"));
             }},
        // A payable's issue posting, open or settled, of its amount at its issue date; payables
        // issued before the re-posting's first day were posted by the former system.
        {.livro = Livro::Caixa,
         .tabela = "Contas_Pagar",
         .colunaNumero = "Numero_Movimento_Caixa",
         .colunaData = "Data_Emissao",
         .colunasValor = {"Valor"},
         .chave = nullptr,
         .desdeReprocessamento = true,
         .nome = [](const Linha& l) { return QStringLiteral("conta a pagar registro %1").arg(l.inteiro("Registro")); }},
        // A settlement of a payable (Tipo de Baixa 1) carries its payable's issue posting and posts
        // what was paid at the payment date. A cash expense's settlement (2) is the expense's own
        // entry in the forecourt ledger, a shortage's or voucher's (3, 4) posts nothing.
        {.livro = Livro::Caixa,
         .tabela = "Baixa_Pagar",
         .colunaNumero = "Numero_Movimento_Caixa",
         .colunaData = "Data_Emissao",
         .colunasValor = {"Valor"},
         .chave = nullptr,
         .desdeReprocessamento = true,
         .nome = [](const Linha& l) { return QStringLiteral("conta paga registro %1").arg(l.inteiro("Registro")); },
         .onde = " AND t.[Tipo de Baixa] = 1"},
        {.livro = Livro::Caixa,
         .tabela = "Baixa_Pagar",
         .colunaNumero = "Numero_Movimento_Financeiro",
         .colunaData = "Data_Pagamento",
         .colunasValor = {"Valor_Pagamento"},
         .chave = nullptr,
         .desdeReprocessamento = true,
         .nome = [](const Linha& l) { return QStringLiteral("baixa da conta a pagar registro %1").arg(l.inteiro("Registro")); },
         .onde = " AND t.[Tipo de Baixa] = 1"},
    };
    return tabela;
}

// The ledger's kinds, by the start of "Dados Interno": those a row of the sources above names,
// and those posted on purpose from a shift's totals, with no row of their own (their amounts are
// the sale screens' and the readings', which their own suites check).
struct Especie {
    QString inicio;
    bool temFonte;
};
// The kind a posting's builder names its entries by: its key up to the first separator.
QString especieDoConstrutor(const QString& chave)
{
    const QString sep = QStringLiteral("|@|");
    return chave.left(chave.indexOf(sep) + sep.size());
}
const std::vector<Especie>& especies()
{
    static const std::vector<Especie> lista = [] {
        std::vector<Especie> l;
        for (const QString& chave :
             {chave_pista::Despesa(0), chave_pista::Falta(QStringLiteral("F"), 0), chave_pista::Falta(QStringLiteral("S"), 0),
              chave_pista::Falta(QStringLiteral("V"), 0), chave_pista::ChequePrazo(QString()), chave_pista::Afericao(0),
              chave_pista::NotaAbastecimento(0)})
            l.push_back({especieDoConstrutor(chave), true});
        // A card's kind is "CAR" and its brand's two digits: every brand's.
        l.push_back({chave_pista::Cartao(0).left(3), true});
        // From totals, each summed against its sources (confereTotais, confereCupons): oils of a
        // sub-stock, a fuelling's authorised discount, the loyalty and postal card discounts, the
        // till's sundry cash and at-sight cheques, the pump reading's fuel sales.
        for (const char* inicio : {"LUBRI|@|", "DESC.ABAST|@|", "C.FID|@|", "C.CORREIOS|@|", "CX.PISTA DIV.|@|", "BOMBA|@|"})
            l.push_back({QString::fromLatin1(inicio), false});
        return l;
    }();
    return lista;
}

const Especie* especieDe(const QString& chave)
{
    for (const Especie& e : especies())
        if (chave.startsWith(e.inicio)) return &e;
    return nullptr;
}

// The cash book's automatic entries posted from totals, with no row of their own: the shift's
// sales the composition posts, by the start of their integration's name.
const char* const kIntegracoesDeTotais = "VENDA DE %";

// The kinds posted from a shift's totals, by the key their entries are summed by.
using ChaveLubri = std::tuple<QDate, int, int, int, int>;   // date, shift, island, cash type, sub-stock
using ChaveBomba = std::tuple<QDate, int, int>;             // date, shift, sub-cash
const QString kSep = QStringLiteral("|@|");
// The running oils-and-sundries entry is posted only under its integration, as the product sale
// is written; a reading's fuel sales only under theirs, of the fuels of the fuel register.
const QString kIntegracaoLubrificantes = QStringLiteral("VENDA DE LUBRIFICANTES");
const QString kIntegracaoCombustiveis = QStringLiteral("VENDA DE COMBUSTIVEIS");

// The product sales of a company, summed by the key of their oils entry.
std::map<ChaveLubri, Currency> vendasDeProduto(kvt::db::cConexao& con, int empresa, QString* falha)
{
    std::map<ChaveLubri, Currency> vendas;
    const Recordset rs = con.AbreRecordset(QStringLiteral("SELECT Data, Periodo, [Numero da Ilha], [Tipo do Movimento],"
                                                          " [Codigo do Tipo do SubEstoque], [Valor Total] FROM Movimento_Lubrificante"
                                                          " WHERE Empresa = ?"),
                                           {empresa});
    if (rs.failed()) *falha = rs.error();
    for (int i = 0; i < rs.count(); ++i)
        vendas[{rs.at(i, 0).toDate(), rs.at(i, 1).toInt(), rs.at(i, 2).toInt(), rs.at(i, 3).toInt(), rs.at(i, 4).toInt()}] +=
            rs.at(i, 5).toCurrency();
    // Less what the copies of till sales booked into the sales (island 1; the coupons' under cash
    // type 2, the shop's under 1), which posts nothing: the tills posted their own. The rows the
    // tills' own postings keep there beside their sale lines are of sales that did post.
    const Recordset copias = con.AbreRecordset(QStringLiteral("SELECT Data, Periodo, Origem, [Codigo do Tipo do SubEstoque], [Valor Total]"
                                                              " FROM Venda_Transferida_Lubrificante WHERE Empresa = ? AND Origem IN (?, ?)"),
                                               {empresa, int(OrigemCopiaCupom), int(OrigemCopiaConveniencia)});
    if (copias.failed()) *falha = copias.error();
    for (int i = 0; i < copias.count(); ++i)
        vendas[{copias.at(i, 0).toDate(), copias.at(i, 1).toInt(), 1, copias.at(i, 2).toInt() == OrigemCopiaCupom ? 2 : 1, copias.at(i, 3).toInt()}] -=
            copias.at(i, 4).toCurrency();
    return vendas;
}

// The fuel sales of a company's pump readings (the pump movement's coupon copy), at price times
// litres in cents per nozzle, of the fuels the fuel register holds, by date, shift and sub-cash.
std::map<ChaveBomba, Currency> leiturasDasBombas(kvt::db::cConexao& con, int empresa, QString* falha)
{
    std::map<ChaveBomba, Currency> vendas;
    const Recordset rs = con.AbreRecordset(QStringLiteral("SELECT b.Data, b.Periodo, b.SubCaixa, b.[Preco de Venda], b.[Quantidade da Saida]"
                                                          " FROM Movimento_Bomba_Cupom b WHERE b.Empresa = ? AND EXISTS (SELECT 1"
                                                          " FROM Combustivel c WHERE c.Empresa = b.Empresa"
                                                          " AND c.Codigo = b.[Tipo de Combustivel])"),
                                           {empresa});
    if (rs.failed()) *falha = rs.error();
    for (int i = 0; i < rs.count(); ++i)
        vendas[{rs.at(i, 0).toDate(), rs.at(i, 1).toInt(), rs.at(i, 2).toInt()}] +=
            (rs.at(i, 3).toCurrency() * rs.at(i, 4).toCurrency()).round(2);
    return vendas;
}

// The cash type of the sales an oils entry holds: the one its complement names (" T.Mov:"), which
// the sundry-sale screen gives apart from the ledger type of its posting; else the entry's.
int tipoDoLubri(const QString& complemento, int tipo)
{
    static const QRegularExpression tMov(QStringLiteral("T\\.Mov:(\\d+)"));
    const QRegularExpressionMatch m = tMov.match(complemento);
    return m.hasMatch() ? m.captured(1).toInt() : tipo;
}

// A reading not yet renumbered by the shift's cash (sub-cash 999) posts its fuel sales.
constexpr int kSubCaixaLeitura = 999;

class Conferencia {
public:
    Conferencia(kvt::db::cConexao& con, int empresa) : con_(con), empresa_(empresa) {}

    std::vector<QString> executa()
    {
        leLivro(Livro::Pista);
        leLivro(Livro::Caixa);
        for (const Fonte& f : fontes()) confereFonte(f);
        confereEntradas();
        confereTotais();
        confereCupons();
        confereNotasFaturadas();
        confereRestantes();
        confereDescontosDeNota();
        return std::move(erros_);
    }

private:
    kvt::db::cConexao& con_;
    int empresa_;
    std::vector<QString> erros_;
    std::map<Chave, Entrada> pista_;
    std::map<Chave, Entrada> caixa_;
    std::map<Chave, std::set<int>> empresasPista_;
    std::map<Chave, std::set<int>> empresasCaixa_;
    bool empresasPistaLidas_ = false;
    bool empresasCaixaLidas_ = false;
    std::map<std::string, bool> integracoes_;

    void erro(const QString& e) { erros_.push_back(e); }

    // The companies holding an entry of that date and number in the book, every company's
    // entries read once.
    const std::set<int>& empresasDoLancamento(Livro l, const QDate& data, int numero)
    {
        std::map<Chave, std::set<int>>& todas = l == Livro::Pista ? empresasPista_ : empresasCaixa_;
        bool& lidas = l == Livro::Pista ? empresasPistaLidas_ : empresasCaixaLidas_;
        if (!lidas) {
            lidas = true;
            const Recordset rs = abre(QStringLiteral("SELECT Empresa, Data, [Numero do Movimento] FROM ") +
                                          QString::fromLatin1(nomeLivro(l)),
                                      {});
            for (int i = 0; i < rs.count(); ++i) todas[{rs.at(i, 1).toDate(), rs.at(i, 2).toInt()}].insert(rs.at(i, 0).toInt());
        }
        static const std::set<int> nenhuma;
        const auto it = todas.find({data, numero});
        return it == todas.end() ? nenhuma : it->second;
    }
    bool existeLancamento(Livro l, int empresa, const QDate& data, int numero)
    {
        return empresasDoLancamento(l, data, numero).count(empresa) > 0;
    }
    bool existeEmOutra(Livro l, const QDate& data, int numero)
    {
        const std::set<int>& e = empresasDoLancamento(l, data, numero);
        return e.size() > (e.count(empresa_) ? 1u : 0u);
    }

    bool temIntegracao(const QString& nome)
    {
        const std::string k = nome.toStdString();
        const auto achada = integracoes_.find(k);
        if (achada != integracoes_.end()) return achada->second;
        const Recordset rs = abre(QStringLiteral("SELECT Nome FROM Integracao_Caixa WHERE Empresa = ? AND Nome = ?"),
                                  {empresa_, nome});
        return integracoes_[k] = rs.count() > 0;
    }
    // Whether the integration without which the row is saved unposted is there.
    bool temIntegracaoDe(const Fonte& f, const Linha& x)
    {
        if (f.integracaoDe) return temIntegracao(f.integracaoDe(x));
        return !f.integracao || temIntegracao(QString::fromLatin1(f.integracao));
    }

    Recordset abre(const QString& sql, const kvt::db::Params& p)
    {
        Recordset rs = con_.AbreRecordset(sql, p);
        if (rs.failed()) erro(QStringLiteral("consulta falhou: ") + sql + QStringLiteral(" — ") + rs.error());
        return rs;
    }

    std::map<Chave, Entrada>& livro(Livro l) { return l == Livro::Pista ? pista_ : caixa_; }

    void leLivro(Livro l)
    {
        const bool pista = l == Livro::Pista;
        const Recordset rs = abre(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(nomeLivro(l)) +
                                      QStringLiteral(" WHERE Empresa = ?"),
                                  {empresa_});
        Linha x{&rs, 0};
        for (x.r = 0; x.r < rs.count(); ++x.r) {
            Entrada e;
            e.data = x("Data").toDate();
            e.numero = x.inteiro("Numero do Movimento");
            e.valor = x.valor("Valor");
            e.credito = x.texto("Numero da Conta Credito");
            e.complemento = x.texto("Complemento");
            if (pista) {
                e.chave = x.texto("Dados Interno");
                e.periodo = x.inteiro("Periodo");
                e.ilha = x.inteiro("Numero da Ilha");
                e.tipo = x.inteiro("Tipo do Movimento");
                e.origem = x.inteiro("Origem");
                e.ecf = x.inteiro("Codigo da Ecf");
                e.documento = x.texto("Numero do Documento");
            } else {
                e.historico = x.inteiro("Codigo do Historico");
                e.tipoLancamento = x.inteiro("Codigo do Tipo de Movimento");
            }
            livro(l)[{e.data, e.numero}] = e;
        }
    }

    void confereFonte(const Fonte& f)
    {
        QString sql = QStringLiteral("SELECT t.*") +
                      (f.colunasExtras ? QStringLiteral(", ") + QString::fromLatin1(f.colunasExtras) : QString()) +
                      QStringLiteral(" FROM ") + QString::fromLatin1(f.tabela) +
                      (f.empresaQueBaixa ? QStringLiteral(" t WHERE t.Empresa >= 0") : QStringLiteral(" t WHERE t.Empresa = ?"));
        sql += QString::fromLatin1(f.onde);
        const Recordset rs = abre(sql, f.empresaQueBaixa ? kvt::db::Params{} : kvt::db::Params{empresa_});
        std::map<Chave, Entrada>& entradas = livro(f.livro);
        Linha x{&rs, 0};
        for (x.r = 0; x.r < rs.count(); ++x.r) {
            const QString nome = f.nome(x);
            const int numero = x.inteiro(f.colunaNumero);
            const QDate data = x(f.colunaData).toDate();
            if (f.empresaQueBaixa && numero > 0) {
                const int empresaLinha = x.inteiro("Empresa");
                const bool naPropria = existeLancamento(f.livro, empresaLinha, data, numero);
                if (empresaLinha != empresa_) {
                    // Another company's row counts here only for the entry this company holds.
                    if (naPropria || !entradas.count({data, numero})) continue;
                } else if (!naPropria && existeEmOutra(f.livro, data, numero)) {
                    continue;
                }
            } else if (f.empresaQueBaixa && x.inteiro("Empresa") != empresa_) {
                continue;
            }
            if (numero <= 0) {
                if (f.temRegra() && f.lanca(x) && temIntegracaoDe(f, x))
                    erro(nome + QStringLiteral(" não tem lançamento no ") + QString::fromLatin1(nomeLivro(f.livro)));
                continue;
            }
            // A row of the former system's days may name its entry: only the newer ones must.
            if (f.deveLancar && !f.deveLancar(x)) {
                erro(nome + QStringLiteral(" não lança, mas aponta o lançamento %1").arg(numero));
            }
            auto it = entradas.find({data, numero});
            if (it == entradas.end() && f.doSistemaAnterior(x)) continue;
            if (it == entradas.end()) {
                erro(nome + QStringLiteral(" aponta o lançamento %1 de %2, que não existe no %3")
                                .arg(numero)
                                .arg(dataTexto(data), QString::fromLatin1(nomeLivro(f.livro))));
                continue;
            }
            Entrada& e = it->second;
            const QString onde = nome + QStringLiteral(" × ") + descreve(f.livro, e) + QStringLiteral(": ");
            if (f.compartilhada) {
                e.compartilhada = true;
                if (f.temValor()) e.somaFontes += f.valor(x);
                if (!e.fontes.contains(nome)) e.fontes << nome;
            } else {
                e.fontes << nome;
                if (f.temValor() && f.valor(x) != e.valor)
                    erro(onde + QStringLiteral("valor %1 na origem").arg(f.valor(x).toString()));
            }
            if (f.temChave()) {
                const QString esperada = f.chaveDe(x);
                // A shared entry's key names the kind and customer or card, not each row.
                const bool confere = f.compartilhada ? e.chave.startsWith(esperada) : e.chave == esperada;
                if (!confere) erro(onde + QStringLiteral("chave \"%1\" esperada").arg(esperada));
            }
            if (f.colunaPeriodo && x(f.colunaPeriodo).toInt() != e.periodo)
                erro(onde + QStringLiteral("período %1 na origem, %2 no lançamento").arg(x(f.colunaPeriodo).toInt()).arg(e.periodo));
            if (f.colunaIlha && x(f.colunaIlha).toInt() != e.ilha)
                erro(onde + QStringLiteral("ilha %1 na origem, %2 no lançamento").arg(x(f.colunaIlha).toInt()).arg(e.ilha));
            if (f.livro == Livro::Pista) confereTipo(f, x, e, onde);
        }
    }

    void confereTipo(const Fonte& f, const Linha& x, const Entrada& e, const QString& onde)
    {
        const int daLinha = f.tipoDaLinha ? f.tipoDaLinha(x) : 0;
        if (daLinha > 0) {
            if (e.tipo != daLinha) erro(onde + QStringLiteral("tipo de caixa %1 na origem, %2 no lançamento").arg(daLinha).arg(e.tipo));
        } else if (f.tipoDoMenu && e.origem == f.origemDoMenu) {
            if (e.tipo != f.tipoDoMenu)
                erro(onde + QStringLiteral("tipo de caixa %1 no lançamento, %2 o do menu").arg(e.tipo).arg(f.tipoDoMenu));
        }
    }

    // The integrations of the cash book's entries posted from totals, by history and credit.
    std::set<std::pair<int, QString>> integracoesDeTotais()
    {
        std::set<std::pair<int, QString>> r;
        const Recordset rs = abre(QStringLiteral("SELECT * FROM Integracao_Caixa WHERE Empresa = ? AND Nome LIKE ?"),
                                  {empresa_, QString::fromLatin1(kIntegracoesDeTotais)});
        for (int i = 0; i < rs.count(); ++i)
            r.insert({rs.at(i, QStringLiteral("Codigo do Lancamento Padrao")).toInt(),
                      rs.at(i, QStringLiteral("Numero da Conta Credito")).toString().trimmed()});
        return r;
    }

    void confereEntradas()
    {
        for (auto& [k, e] : pista_) {
            // A note's discount or surcharge carries no key (confereDescontosDeNota finds it).
            if (e.chave.isEmpty() && e.origem == 3) continue;
            if (e.chave.isEmpty()) {
                erro(descreve(Livro::Pista, e) + QStringLiteral(": lançamento sem chave (origem %1)").arg(e.origem));
                continue;
            }
            const Especie* especie = especieDe(e.chave);
            if (!especie) {
                erro(descreve(Livro::Pista, e) + QStringLiteral(": espécie de lançamento não declarada"));
                continue;
            }
            if (!especie->temFonte) continue;
            confereFontes(Livro::Pista, e);
        }
        const auto deTotais = integracoesDeTotais();
        for (auto& [k, e] : caixa_) {
            if (!e.fontes.isEmpty() || e.compartilhada) {
                confereFontes(Livro::Caixa, e);
                continue;
            }
            if (e.tipoLancamento == 2 && !deTotais.count({e.historico, e.credito}))
                erro(descreve(Livro::Caixa, e) + QStringLiteral(": nenhuma origem aponta este lançamento"));
        }
    }

    void confereFontes(Livro l, const Entrada& e)
    {
        if (e.compartilhada) {
            if (e.somaFontes != e.valor)
                erro(descreve(l, e) + QStringLiteral(": as origens somam %1 (%2)").arg(e.somaFontes.toString(), e.fontes.join(u", ")));
            return;
        }
        if (e.fontes.isEmpty())
            erro(descreve(l, e) + QStringLiteral(": nenhuma origem aponta este lançamento"));
        else if (e.fontes.size() > 1)
            erro(descreve(l, e) + QStringLiteral(": apontado por %1 origens (%2)").arg(e.fontes.size()).arg(e.fontes.join(u", ")));
    }

    // The entries of a kind posted from totals, summed by their key against their sources summed
    // by the same key: a key held by either side and not equal on both is told.
    template <class K>
    void comparaTotais(const QString& especie, const std::map<K, Currency>& lancado, const std::map<K, QStringList>& numeros,
                       const std::map<K, Currency>& origens, const QString& nomeOrigens,
                       const std::function<QString(const K&)>& nomeChave, const std::function<bool(const K&)>& deveLancar)
    {
        std::set<K> chaves;
        for (const auto& [k, v] : lancado) chaves.insert(k);
        for (const auto& [k, v] : origens)
            if (deveLancar(k)) chaves.insert(k);
        for (const K& k : chaves) {
            const auto a = lancado.find(k);
            const auto b = origens.find(k);
            const Currency l = a == lancado.end() ? Currency() : a->second;
            const Currency o = b == origens.end() ? Currency() : b->second;
            if (a != lancado.end() && b != origens.end() && l == o) continue;
            const auto n = numeros.find(k);
            erro(especie + QStringLiteral(" ") + nomeChave(k) + QStringLiteral(": lançamentos somam %1 (nº %2), %3 somam %4")
                               .arg(l.toString(), n == numeros.end() ? QStringLiteral("nenhum") : n->second.join(u", "),
                                    nomeOrigens, b == origens.end() ? QStringLiteral("nada") : o.toString()));
        }
    }

    void confereTotais()
    {
        const QString sep = QStringLiteral("|@|");
        // Oils and sundries: one running entry per date, shift, island, cash type and sub-stock
        // (one per operator where the forecourt cash runs per operator) against the product sales.
        {
            using K = ChaveLubri;
            std::map<K, Currency> lancado;
            std::map<K, QStringList> numeros;
            for (const auto& [c, e] : pista_) {
                if (!e.chave.startsWith(QStringLiteral("LUBRI") + kSep)) continue;
                const K k{e.data, e.periodo, e.ilha, tipoDoLubri(e.complemento, e.tipo), e.chave.section(kSep, 1, 1).toInt()};
                lancado[k] += e.valor;
                numeros[k] << QString::number(e.numero);
            }
            QString falha;
            const std::map<K, Currency> vendas = vendasDeProduto(con_, empresa_, &falha);
            if (!falha.isEmpty()) erro(QStringLiteral("consulta falhou: ") + falha);
            const bool integrada = temIntegracao(kIntegracaoLubrificantes);
            comparaTotais<K>(QStringLiteral("LUBRI"), lancado, numeros, vendas, QStringLiteral("as vendas de produto"),
                             [](const K& k) {
                                 return QStringLiteral("de %1 período %2 ilha %3 tipo de caixa %4 subestoque %5")
                                     .arg(dataTexto(std::get<0>(k)))
                                     .arg(std::get<1>(k))
                                     .arg(std::get<2>(k))
                                     .arg(std::get<3>(k))
                                     .arg(std::get<4>(k));
                             },
                             [&](const K& k) { return integrada && vendas.at(k) != Currency(); });
        }
        // Fuel sales of a till's pump reading: per date, shift and sub-cash, the pump movement's
        // coupon copy at price times litres, in cents per nozzle. A reading (sub-cash 999 until
        // the shift's cash renumbers it) always posts; other sub-cash readings are typed, not
        // posted, and are summed only where an entry names them. The closing posts them to the
        // oils-and-sundries cash type (2).
        {
            using K = ChaveBomba;
            std::map<K, Currency> lancado;
            std::map<K, QStringList> numeros;
            for (const auto& [c, e] : pista_) {
                if (!e.chave.startsWith(QStringLiteral("BOMBA") + kSep)) continue;
                if (e.tipo != 2)
                    erro(descreve(Livro::Pista, e) + QStringLiteral(": tipo de caixa %1 no lançamento, 2 o do fechamento").arg(e.tipo));
                const K k{e.data, e.periodo, e.chave.section(kSep, 1, 1).toInt()};
                lancado[k] += e.valor;
                numeros[k] << QString::number(e.numero);
            }
            QString falha;
            const std::map<K, Currency> vendas = leiturasDasBombas(con_, empresa_, &falha);
            if (!falha.isEmpty()) erro(QStringLiteral("consulta falhou: ") + falha);
            const bool integrada = temIntegracao(kIntegracaoCombustiveis);
            comparaTotais<K>(QStringLiteral("BOMBA"), lancado, numeros, vendas, QStringLiteral("as leituras das bombas"),
                             [](const K& k) {
                                 return QStringLiteral("de %1 período %2 subcaixa %3")
                                     .arg(dataTexto(std::get<0>(k)))
                                     .arg(std::get<1>(k))
                                     .arg(std::get<2>(k));
                             },
                             [&](const K& k) { return integrada && std::get<2>(k) == kSubCaixaLeitura; });
        }
        // A fuelling's authorised discount: its entries, by the fuelling's date, time and nozzle in
        // their key, against the discount the fuelling keeps (pending or archived as settled).
        {
            using K = std::tuple<QDate, QString, int>;
            std::map<K, Currency> lancado, descontos;
            std::map<K, QStringList> numeros;
            for (const auto& [c, e] : pista_) {
                if (!e.chave.startsWith(QStringLiteral("DESC.ABAST") + sep)) continue;
                const K k{QDate::fromString(e.chave.section(sep, 1, 1), QStringLiteral("dd/MM/yyyy")), e.chave.section(sep, 2, 2),
                          e.chave.section(sep, 3, 3).toInt()};
                lancado[k] += e.valor;
                numeros[k] << QString::number(e.numero);
            }
            if (!lancado.empty()) {
                for (const char* tabela : {"Movimento_Abastecimento", "BaixaAbastecimento"}) {
                    const Recordset rs = abre(QStringLiteral("SELECT Data, Hora, Bico, [Valor do Desconto] FROM %1 WHERE Empresa = ?")
                                                  .arg(QString::fromLatin1(tabela)),
                                              {empresa_});
                    for (int i = 0; i < rs.count(); ++i) {
                        const K k{rs.at(i, 0).toDate(), rs.at(i, 1).toTime().toString(QStringLiteral("HH:mm:ss")), rs.at(i, 2).toInt()};
                        if (lancado.count(k) && !descontos.count(k)) descontos[k] = rs.at(i, 3).toCurrency();
                    }
                }
            }
            comparaTotais<K>(QStringLiteral("DESC.ABAST"), lancado, numeros, descontos, QStringLiteral("os descontos do abastecimento"),
                             [](const K& k) {
                                 return QStringLiteral("do abastecimento de %1 %2 bico %3")
                                     .arg(dataTexto(std::get<0>(k)), std::get<1>(k))
                                     .arg(std::get<2>(k));
                             },
                             [](const K&) { return false; });
        }
    }

    // What a till's closing posts from its coupon (date, till and number): in cash (origin 8, its
    // complement "CF:" and the number) what the sale brought in, the amount received up to the
    // purchase (the live lines' total less their discount); by at-sight cheque (origin 13) the
    // purchase; the loyalty and postal card discounts (origins 31 and 32, the document the number
    // and a two-digit item) the discount spread over the lines. A cancelled coupon takes them all
    // back. No row keeps whether the closing posted them (the station's parameters at the time,
    // the typed-items screen posts none): a coupon is summed where an entry names it.
    // A fuelling received in cash at its nozzle (origin 8, no coupon) is the fuelling's net
    // amount, the fuelling taken by the till with no coupon ("CF", coupon 0).
    void confereCupons()
    {
        struct Cupom {
            bool achado = false;
            bool cancelado = false;
            int forma = 0;
            int periodo = 0;
            Currency total, desconto, recebido;
        };
        using K = std::tuple<QDate, int, int>;   // date, till (0: any), coupon number
        enum Tipo { Dinheiro, Cheque, CartaoDesconto };
        std::map<std::pair<K, int>, Currency> lancado;
        std::map<std::pair<K, int>, QStringList> numeros;
        std::map<std::pair<K, int>, std::set<int>> periodos;
        std::vector<const Entrada*> recebimentos;
        for (const auto& [c, e] : pista_) {
            const bool caixaDiversos = e.chave.startsWith(QStringLiteral("CX.PISTA DIV.") + kSep);
            const bool cartaoDesconto = e.chave.startsWith(QStringLiteral("C.FID") + kSep) ||
                                        e.chave.startsWith(QStringLiteral("C.CORREIOS") + kSep);
            if (!caixaDiversos && !cartaoDesconto) continue;
            int tipo = CartaoDesconto;
            int cupom = 0;
            if (caixaDiversos) {
                if (e.origem == 8 && !e.complemento.startsWith(QLatin1String("CF:"))) {
                    recebimentos.push_back(&e);
                    continue;
                }
                if (e.origem != 8 && e.origem != 13) {
                    erro(descreve(Livro::Pista, e) + QStringLiteral(": origem %1 no caixa diverso da pista").arg(e.origem));
                    continue;
                }
                tipo = e.origem == 8 ? Dinheiro : Cheque;
                cupom = e.complemento.mid(3).toInt();
            } else {
                cupom = e.documento.left(std::max<qsizetype>(0, e.documento.size() - 2)).toInt();
            }
            if (cupom <= 0) {
                erro(descreve(Livro::Pista, e) + QStringLiteral(": não diz o seu cupom"));
                continue;
            }
            const std::pair<K, int> k{K{e.data, e.ecf, cupom}, tipo};
            lancado[k] += e.valor;
            numeros[k] << QString::number(e.numero);
            periodos[k].insert(e.periodo);
        }
        std::map<K, Cupom> cupons;
        for (const auto& [k, v] : lancado) {
            const K& c = k.first;
            if (cupons.count(c)) continue;
            Cupom& cupom = cupons[c];
            const Recordset rs =
                abre(QStringLiteral("SELECT [Cupom Cancelado], [Item Cancelado], [Forma de Pagamento], Periodo, [Valor Total],"
                                    " [Valor do Desconto], [Valor Recebido] FROM Movimento_Cupom_Fiscal WHERE Empresa = ? AND Data = ?"
                                    " AND [Numero do Cupom] = ?") +
                         (std::get<1>(c) ? QStringLiteral(" AND [Codigo da Ecf] = ?") : QString()),
                     std::get<1>(c) ? kvt::db::Params{empresa_, std::get<0>(c), std::get<2>(c), std::get<1>(c)}
                                    : kvt::db::Params{empresa_, std::get<0>(c), std::get<2>(c)});
            for (int i = 0; i < rs.count(); ++i) {
                cupom.achado = true;
                cupom.cancelado = cupom.cancelado || rs.at(i, 0).toInt() != 0;
                cupom.forma = std::max(cupom.forma, rs.at(i, 2).toInt());
                cupom.periodo = rs.at(i, 3).toString().trimmed().toInt();
                cupom.recebido = std::max(cupom.recebido, rs.at(i, 6).toCurrency());
                if (rs.at(i, 1).toInt() != 0) continue;
                cupom.total += rs.at(i, 4).toCurrency();
                cupom.desconto += rs.at(i, 5).toCurrency();
            }
        }
        static const char* const nomes[] = {"em dinheiro", "em cheque à vista", "de desconto de cartão"};
        for (const auto& [k, v] : lancado) {
            const auto& [data, ecf, numero] = k.first;
            const Cupom& cupom = cupons[k.first];
            const QString nome = QStringLiteral("lançamentos %1 do cupom %2 de %3 ECF %4 (nº %5)")
                                     .arg(QString::fromUtf8(nomes[k.second]))
                                     .arg(numero)
                                     .arg(dataTexto(data))
                                     .arg(ecf)
                                     .arg(numeros[k].join(u", "));
            if (!cupom.achado) {
                erro(nome + QStringLiteral(": o cupom não existe"));
                continue;
            }
            if (cupom.cancelado) {
                erro(nome + QStringLiteral(": o cupom está cancelado"));
                continue;
            }
            const int forma = k.second == Dinheiro ? 1 : k.second == Cheque ? 2 : 0;
            if (forma && cupom.forma != forma) {
                erro(nome + QStringLiteral(": o cupom foi pago na forma %1").arg(cupom.forma));
                continue;
            }
            const Currency compra = cupom.total - cupom.desconto;
            const Currency devido = k.second == Dinheiro ? std::min(cupom.recebido, compra)
                                    : k.second == Cheque ? compra
                                                         : cupom.desconto;
            if (v != devido)
                erro(nome + QStringLiteral(": lançamentos somam %1, o cupom %2").arg(v.toString(), devido.toString()));
            for (int p : periodos[k])
                if (p != cupom.periodo) erro(nome + QStringLiteral(": período %1 no lançamento, %2 no cupom").arg(p).arg(cupom.periodo));
        }
        // Each cash receipt at a nozzle, against a fuelling of its till taken with no coupon at
        // that net amount, each fuelling once.
        if (recebimentos.empty()) return;
        std::vector<std::pair<int, Currency>> recebidos;   // till, net amount
        for (const char* tabela : {"Movimento_Abastecimento", "BaixaAbastecimento"}) {
            const Recordset rs = abre(QStringLiteral("SELECT [Codigo da Ecf], [Valor Total], [Valor do Desconto] FROM %1 WHERE Empresa = ?"
                                                     " AND Acerto = 1 AND [Numero do Cupom] = 0 AND [Tipo de Acerto] = 'CF'")
                                          .arg(QString::fromLatin1(tabela)),
                                      {empresa_});
            for (int i = 0; i < rs.count(); ++i)
                recebidos.push_back({rs.at(i, 0).toInt(), rs.at(i, 1).toCurrency() - rs.at(i, 2).toCurrency()});
        }
        for (const Entrada* e : recebimentos) {
            const auto it = std::find(recebidos.begin(), recebidos.end(), std::pair{e->ecf, e->valor});
            if (it == recebidos.end()) {
                erro(descreve(Livro::Pista, *e) + QStringLiteral(": nenhum abastecimento recebido no ECF %1 com este valor").arg(e->ecf));
                continue;
            }
            recebidos.erase(it);
        }
    }

    // A posted note with a customer's unit discount or surcharge has beside its entry one discount
    // or surcharge entry (no key: the reversal finds it by the coupon and item, date, shift and
    // island) of the unit discount times the quantity in cents; each such entry has its note.
    void confereDescontosDeNota()
    {
        using Lugar = std::tuple<QDate, QString, int, int>;   // date, coupon and item, shift, island
        std::map<Lugar, std::vector<Currency>> devidos;
        const std::pair<const char*, const char*> notas[] = {{"Movimento_Nota_Abastecimento", "Numero do Movimento Caixa"},
                                                             {"Baixa_Nota_Abastecimento", "Numero do Movimento do Caixa"}};
        for (const auto& [tabela, colunaNumero] : notas) {
            const Recordset rs = abre(QStringLiteral("SELECT [Data do Abastecimento], [Numero do Cupom], Ordem, Periodo, Ilha,"
                                                     " [Valor Desconto Unitario], Quantidade FROM %1 WHERE Empresa = ?"
                                                     " AND [Valor Desconto Unitario] <> 0 AND [%2] > 0")
                                          .arg(QString::fromLatin1(tabela), QString::fromLatin1(colunaNumero)),
                                      {empresa_});
            for (int i = 0; i < rs.count(); ++i) {
                const Currency v = (rs.at(i, 5).toCurrency() * rs.at(i, 6).toCurrency()).round(2, kvt::Rounding::HalfAwayFromZero);
                devidos[{rs.at(i, 0).toDate(),
                         QString::number(rs.at(i, 1).toInt()) + QStringLiteral("%1").arg(rs.at(i, 2).toInt(), 2, 10, QLatin1Char('0')),
                         rs.at(i, 3).toString().trimmed().toInt(), rs.at(i, 4).toInt()}]
                    .push_back(v.abs());
            }
        }
        const Recordset rs = abre(QStringLiteral("SELECT Data, [Numero do Movimento], Valor, [Numero do Documento], Periodo,"
                                                 " [Numero da Ilha] FROM MovimentoCaixaPista WHERE Empresa = ? AND Origem = 3"
                                                 " AND COALESCE([Dados Interno], '') = ''"),
                                  {empresa_});
        for (int i = 0; i < rs.count(); ++i) {
            const Lugar lugar{rs.at(i, 0).toDate(), rs.at(i, 3).toString().trimmed(), rs.at(i, 4).toInt(), rs.at(i, 5).toInt()};
            std::vector<Currency>& v = devidos[lugar];
            const auto it = std::find(v.begin(), v.end(), rs.at(i, 2).toCurrency());
            if (it != v.end()) {
                v.erase(it);
                continue;
            }
            erro(QStringLiteral("MovimentoCaixaPista %1 nº %2 (%3, desconto ou acréscimo do cupom e item %4): nenhuma nota com este desconto")
                     .arg(dataTexto(rs.at(i, 0).toDate()))
                     .arg(rs.at(i, 1).toInt())
                     .arg(rs.at(i, 2).toCurrency().toString(), std::get<1>(lugar)));
        }
        for (const auto& [lugar, faltam] : devidos)
            for (const Currency& v : faltam)
                erro(QStringLiteral("nota do cupom e item %1 de %2 com desconto %3 não tem lançamento de desconto ou acréscimo")
                         .arg(std::get<1>(lugar), dataTexto(std::get<0>(lugar)), v.toString()));
    }

    // A note settled by its bill (Situacao -1) has the bill, open or settled, in whichever
    // company holds it, and the bill's notes add up to its amount.
    void confereNotasFaturadas()
    {
        const Recordset rs = abre(QStringLiteral(R"(SELECT [Codigo do Cliente], [Numero da Duplicata], SUM([Valor Total]), COUNT(*)
 FROM Baixa_Nota_Abastecimento WHERE Situacao = -1 AND Empresa = ?
 GROUP BY [Codigo do Cliente], [Numero da Duplicata])"),
                                  {empresa_});
        for (int i = 0; i < rs.count(); ++i) {
            const int cliente = rs.at(i, 0).toInt();
            const int documento = rs.at(i, 1).toInt();
            const QString nome = QStringLiteral("notas faturadas do cliente %1 na duplicata %2").arg(cliente).arg(documento);
            const kvt::db::Params p{cliente, documento};
            const QString onde = QStringLiteral(" WHERE [Codigo do Cliente] = ? AND [Numero do Documento] = ?");
            const Recordset aberta = abre(QStringLiteral("SELECT Empresa, [Valor do Vencimento], [Data do Periodo Inicial],"
                                                         " [Data do Periodo Final] FROM Duplicata_Receber") + onde, p);
            const Recordset baixada = abre(QStringLiteral("SELECT Empresa, [Valor do Vencimento], [Data do Periodo Inicial],"
                                                          " [Data do Periodo Final] FROM Baixa_Duplicata_Receber") + onde, p);
            const Recordset& bill = aberta.count() > 0 ? aberta : baixada;
            if (aberta.count() + baixada.count() == 0) {
                erro(nome + QStringLiteral(": a duplicata não existe"));
                continue;
            }
            if (aberta.count() + baixada.count() > 1) {
                erro(nome + QStringLiteral(": %1 duplicatas com esse número").arg(aberta.count() + baixada.count()));
                continue;
            }
            // Every company's notes of the bill's period.
            const Recordset soma = abre(QStringLiteral(R"(SELECT COALESCE(SUM([Valor Total]), 0) FROM Baixa_Nota_Abastecimento
 WHERE Situacao = -1 AND [Codigo do Cliente] = ? AND [Numero da Duplicata] = ?
   AND [Data do Abastecimento] >= ? AND [Data do Abastecimento] <= ?)"),
                                        {cliente, documento, bill.at(0, 2).toDate(), bill.at(0, 3).toDate()});
            const Currency total = soma.count() ? soma.at(0, 0).toCurrency() : Currency();
            if (total != bill.at(0, 1).toCurrency())
                erro(nome + QStringLiteral(": a duplicata (empresa %1) vale %2, as notas somam %3")
                                .arg(bill.at(0, 0).toInt())
                                .arg(bill.at(0, 1).toCurrency().toString(), total.toString()));
        }
    }

    // One debt is one open bill: a settlement's remainder stands for what is still owed, so the
    // original bill is not open beside it.
    void confereRestantes()
    {
        const Recordset rs = abre(QStringLiteral(R"(SELECT d.[Numero do Documento], r.[Numero do Documento]
 FROM Baixa_Duplicata_Receber b
 JOIN Duplicata_Receber d ON d.Empresa = b.Empresa AND d.[Numero do Documento] = b.[Numero do Documento]
 JOIN Duplicata_Receber r ON r.Empresa = b.Empresa AND r.[Codigo do Cliente] = b.[Codigo do Cliente]
   AND r.[Data de Emissao] = b.[Data de Emissao] AND r.[Numero do Documento] <> b.[Numero do Documento]
   AND r.[Valor do Vencimento] = b.[Valor Restante]
   AND r.[Data do Vencimento] = b.[Data do Vencimento do Restante]
 WHERE b.Empresa = ? AND b.[Valor Restante] > 0)"),
                                  {empresa_});
        for (int i = 0; i < rs.count(); ++i)
            erro(QStringLiteral("duplicata %1 aberta ao lado do seu restante, a duplicata %2")
                     .arg(rs.at(i, 0).toInt())
                     .arg(rs.at(i, 1).toInt()));
    }
};

}  // namespace

namespace {
bool gLivrosAoFim = false;
}  // namespace

void ConfereLivrosAoFim() { gLivrosAoFim = true; }
bool LivrosConferidosAoFim() { return gLivrosAoFim; }

std::vector<QString> DivergenciasLivros(kvt::db::cConexao& con, int empresa)
{
    return Conferencia(con, empresa).executa();
}

namespace {

// Every company of the database that holds a ledger entry or a source row; empty with `falha`
// set when the query failed.
std::vector<int> empresasDosLivros(kvt::db::cConexao& con, QString* falha)
{
    QStringList tabelas{QStringLiteral("MovimentoCaixaPista"), QStringLiteral("Movimento_Caixa"),
                        QStringLiteral("Movimento_Lubrificante"), QStringLiteral("Movimento_Bomba_Cupom")};
    for (const Fonte& f : fontes())
        if (!tabelas.contains(QString::fromLatin1(f.tabela))) tabelas << QString::fromLatin1(f.tabela);
    // A table the database does not hold holds no row.
    const QStringList existentes = con.tables();
    QString sql;
    for (const QString& t : tabelas)
        if (existentes.contains(t.toLower()))
            sql += (sql.isEmpty() ? QString() : QStringLiteral(" UNION ")) + QStringLiteral("SELECT Empresa FROM ") + t;
    std::vector<int> empresas;
    if (sql.isEmpty()) return empresas;
    const Recordset rs = con.AbreRecordset(sql);
    if (rs.failed()) {
        if (falha) *falha = rs.error();
        return empresas;
    }
    for (int i = 0; i < rs.count(); ++i) empresas.push_back(rs.at(i, 0).toInt());
    return empresas;
}

}  // namespace

namespace {

// A row's key values, by its table's primary key, to write its entry's number back.
bool chaveDaLinha(const Linha& x, const char* tabela, QString* onde, kvt::db::Params* p)
{
    const kvt::records::Tabela* t = kvt::records::tabelaPorNome(QString::fromLatin1(tabela));
    if (!t || t->opcoes.chave.isEmpty()) return false;
    for (const QString& coluna : t->opcoes.chave) {
        const kvt::records::Coluna* c = t->coluna(coluna);
        const kvt::db::Field v = x.rs->at(x.r, coluna);
        *onde += (onde->isEmpty() ? QStringLiteral(" WHERE [") : QStringLiteral(" AND [")) + coluna + QStringLiteral("] = ?");
        switch (c ? c->tipo : kvt::records::Tipo::Texto) {
        case kvt::records::Tipo::Inteiro:
        case kvt::records::Tipo::Longo:
        case kvt::records::Tipo::Contador:
        case kvt::records::Tipo::Logico: p->push_back(v.toInt64()); break;
        case kvt::records::Tipo::Data: p->push_back(v.toDate()); break;
        case kvt::records::Tipo::DataHora: p->push_back(v.toDateTime()); break;
        case kvt::records::Tipo::Hora: p->push_back(v.toTime()); break;
        case kvt::records::Tipo::Moeda: p->push_back(v.toCurrency()); break;
        case kvt::records::Tipo::Duplo: p->push_back(v.toDouble()); break;
        default: p->push_back(v.toString()); break;
        }
    }
    return true;
}

// A ledger entry as a posting writes it, from the menu (origin 0), stamped now by the user.
struct EntradaSemeada {
    int empresa;
    QDate data;
    int numero;   // 0: the next of the company and date
    Currency valor;
    QString complemento, debito, credito;
    int historico, tipo, periodo, ilha;
    QString chave;
};
void lancaNaPista(kvt::db::cConexao& con, EntradaSemeada e)
{
    if (e.numero <= 0)
        e.numero = con.ExecutaEscalar(QStringLiteral("SELECT COALESCE(MAX([Numero do Movimento]), 0) + 1 FROM MovimentoCaixaPista"
                                                     " WHERE Empresa = ? AND Data = ?"),
                                      {e.empresa, e.data})
                       .toInt();
    ASSERT_EQ(con.ExecutaSQL(QStringLiteral("INSERT INTO MovimentoCaixaPista (Empresa, Data, [Numero do Movimento], Valor,"
                                            " Complemento, [Numero da Conta Debito], [Numero da Conta Credito],"
                                            " [Codigo do Lancamento Padrao], [Tipo do Movimento], Periodo,"
                                            " [Numero da Ilha], [Dados Interno], Origem, [Codigo do Usuario],"
                                            " [Data da Digitacao], [Hora da Digitacao])"
                                            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)"),
                             {e.empresa, e.data, e.numero, e.valor, e.complemento.left(50), e.debito, e.credito, e.historico, e.tipo,
                              e.periodo, e.ilha, e.chave, gUsuario, kvt::clock::today(), kvt::clock::time()}),
              1)
        << con.lastError().toStdString();
}

// The entries of the kinds posted from totals that a key of their sources lacks, at the sum of
// its sources (a key already posted is left as it is: the reconciliation tells it).
void lancaTotaisSemLancamento(kvt::db::cConexao& con, int empresa)
{
    QString falha;
    auto integracao = [&](const QString& nome, QString* debito, QString* credito, int* historico) {
        const Recordset rs =
            con.AbreRecordset(QStringLiteral("SELECT * FROM Integracao_Caixa WHERE Empresa = ? AND Nome = ?"), {empresa, nome});
        if (rs.count() == 0) return false;
        *debito = rs.at(0, QStringLiteral("Numero da Conta Debito")).toString();
        *credito = rs.at(0, QStringLiteral("Numero da Conta Credito")).toString();
        *historico = rs.at(0, QStringLiteral("Codigo do Lancamento Padrao")).toInt();
        return true;
    };
    auto lancadas = [&](const char* especie) {
        return con.AbreRecordset(QStringLiteral("SELECT Data, Periodo, [Numero da Ilha], [Tipo do Movimento], [Dados Interno], Complemento"
                                                " FROM MovimentoCaixaPista WHERE Empresa = ? AND [Dados Interno] LIKE ?"),
                                 {empresa, QString::fromLatin1(especie) + kSep + u'%'});
    };
    QString debito, credito;
    int historico = 0;
    if (integracao(kIntegracaoLubrificantes, &debito, &credito, &historico)) {
        std::set<ChaveLubri> postadas;
        const Recordset rs = lancadas("LUBRI");
        for (int i = 0; i < rs.count(); ++i)
            postadas.insert({rs.at(i, 0).toDate(), rs.at(i, 1).toInt(), rs.at(i, 2).toInt(),
                             tipoDoLubri(rs.at(i, 5).toString(), rs.at(i, 3).toInt()), rs.at(i, 4).toString().section(kSep, 1, 1).toInt()});
        for (const auto& [k, v] : vendasDeProduto(con, empresa, &falha)) {
            if (v == Currency() || postadas.count(k)) continue;
            const auto [data, periodo, ilha, tipo, subEstoque] = k;
            lancaNaPista(con, {empresa, data, 0, v, QStringLiteral("LUBRIFICANTES Per:%1 Ilha:%2 S.Est:%3 T.Mov:%4")
                                                         .arg(periodo).arg(ilha).arg(subEstoque).arg(tipo),
                               debito, credito, historico, tipo, periodo, ilha,
                               QStringLiteral("LUBRI") + kSep + QString::number(subEstoque) + kSep});
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
    if (integracao(kIntegracaoCombustiveis, &debito, &credito, &historico)) {
        std::set<ChaveBomba> postadas;
        const Recordset rs = lancadas("BOMBA");
        for (int i = 0; i < rs.count(); ++i)
            postadas.insert({rs.at(i, 0).toDate(), rs.at(i, 1).toInt(), rs.at(i, 4).toString().section(kSep, 1, 1).toInt()});
        for (const auto& [k, v] : leiturasDasBombas(con, empresa, &falha)) {
            const auto [data, periodo, subCaixa] = k;
            if (subCaixa != kSubCaixaLeitura || postadas.count(k)) continue;
            lancaNaPista(con, {empresa, data, 0, v, QStringLiteral("COMBUSTIVEIS Per:%1 Ilha:1 SubCx:%2").arg(periodo).arg(subCaixa),
                               debito, credito, historico, 2, periodo, 1,
                               QStringLiteral("BOMBA") + kSep + QString::number(subCaixa) + kSep});
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
    ASSERT_TRUE(falha.isEmpty()) << falha.toStdString();
}

}  // namespace

void LancaOrigensSemLancamento(kvt::db::cConexao& con)
{
    std::map<std::pair<int, QString>, Recordset> integracoes;
    auto integracao = [&](int empresa, const QString& nome) -> const Recordset& {
        auto it = integracoes.find({empresa, nome});
        if (it == integracoes.end())
            it = integracoes
                     .emplace(std::pair{empresa, nome},
                              con.AbreRecordset(QStringLiteral("SELECT * FROM Integracao_Caixa WHERE Empresa = ? AND Nome = ?"),
                                                {empresa, nome}))
                     .first;
        return it->second;
    };
    for (const Fonte& f : fontes()) {
        if (!f.temRegra()) continue;
        const QString tabela = QString::fromLatin1(f.tabela);
        const QString coluna = QStringLiteral("[%1]").arg(QString::fromLatin1(f.colunaNumero));
        const Recordset rs = con.AbreRecordset(
            QStringLiteral("SELECT t.*") + (f.colunasExtras ? QStringLiteral(", ") + QString::fromLatin1(f.colunasExtras) : QString()) +
            QStringLiteral(" FROM ") + tabela + QStringLiteral(" t WHERE COALESCE(t.") + coluna + QStringLiteral(", 0) = 0") +
            QString::fromLatin1(f.onde));
        ASSERT_FALSE(rs.failed()) << rs.error().toStdString();
        Linha x{&rs, 0};
        for (x.r = 0; x.r < rs.count(); ++x.r) {
            if (!f.lanca(x)) continue;
            const int empresa = x.inteiro("Empresa");
            const QString nomeIntegracao = f.integracaoDe ? f.integracaoDe(x) : QString::fromLatin1(f.integracao ? f.integracao : "");
            const Recordset* i = nomeIntegracao.isEmpty() ? nullptr : &integracao(empresa, nomeIntegracao);
            // Without its integration the row is saved unposted, as the program leaves it.
            if (i && i->count() == 0) continue;
            const QDate data = x(f.colunaData).toDate();
            ASSERT_TRUE(data.isValid()) << f.nome(x).toStdString() << ": sem " << f.colunaData;
            const QString livro = QString::fromLatin1(nomeLivro(f.livro));
            const QString porData = f.livro == Livro::Pista ? QStringLiteral(" AND Data = ?") : QString();
            kvt::db::Params p{empresa};
            if (f.livro == Livro::Pista) p.push_back(data);
            const int numero = con.ExecutaEscalar(QStringLiteral("SELECT COALESCE(MAX([Numero do Movimento]), 0) + 1 FROM ") + livro +
                                                      QStringLiteral(" WHERE Empresa = ?") + porData,
                                                  p)
                                   .toInt();
            const QString debito = i ? i->at(0, QStringLiteral("Numero da Conta Debito")).toString() : QString();
            const QString credito = i ? i->at(0, QStringLiteral("Numero da Conta Credito")).toString() : QString();
            const int historico = i ? i->at(0, QStringLiteral("Codigo do Lancamento Padrao")).toInt() : 0;
            if (f.livro == Livro::Pista) {
                const int daLinha = f.tipoDaLinha ? f.tipoDaLinha(x) : 0;
                lancaNaPista(con, {empresa, data, numero, f.valor(x), f.nome(x), debito, credito, historico,
                                   daLinha > 0 ? daLinha : f.tipoDoMenu > 0 ? f.tipoDoMenu : 2,
                                   f.colunaPeriodo ? x(f.colunaPeriodo).toInt() : 0, f.colunaIlha ? x(f.colunaIlha).toInt() : 0,
                                   f.temChave() ? f.chaveDe(x) : QString()});
                if (::testing::Test::HasFatalFailure()) return;
            } else {
                ASSERT_EQ(con.ExecutaSQL(QStringLiteral("INSERT INTO Movimento_Caixa (Empresa, Data, [Numero do Movimento], Valor,"
                                                        " Complemento, [Numero da Conta Debito], [Numero da Conta Credito],"
                                                        " [Codigo do Historico], [Codigo do Tipo de Movimento], [Fluxo de Caixa],"
                                                        " [Codigo do Usuario]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 2, 1, ?)"),
                                         {empresa, data, numero, f.valor(x), f.nome(x).left(50), debito, credito, historico,
                                          gUsuario}),
                          1);
            }
            QString onde;
            kvt::db::Params chave{numero};
            ASSERT_TRUE(chaveDaLinha(x, f.tabela, &onde, &chave)) << f.tabela << " sem chave primária declarada";
            ASSERT_EQ(con.ExecutaSQL(QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + coluna + QStringLiteral(" = ?") + onde,
                                     chave),
                      1)
                << f.tabela;
        }
    }
    QString falha;
    for (int empresa : empresasDosLivros(con, &falha)) {
        lancaTotaisSemLancamento(con, empresa);
        if (::testing::Test::HasFatalFailure()) return;
    }
    ASSERT_TRUE(falha.isEmpty()) << falha.toStdString();
}

void AcertaLancamentosDeLubrificantes(kvt::db::cConexao& con)
{
    QString falha;
    for (int empresa : empresasDosLivros(con, &falha)) {
        const std::map<ChaveLubri, Currency> vendas = vendasDeProduto(con, empresa, &falha);
        const Recordset rs = con.AbreRecordset(QStringLiteral("SELECT Data, [Numero do Movimento], Periodo, [Numero da Ilha],"
                                                              " [Tipo do Movimento], [Dados Interno], Complemento FROM MovimentoCaixaPista"
                                                              " WHERE Empresa = ? AND [Dados Interno] LIKE ?"),
                                               {empresa, QStringLiteral("LUBRI") + kSep + u'%'});
        for (int i = 0; i < rs.count(); ++i) {
            const ChaveLubri k{rs.at(i, 0).toDate(), rs.at(i, 2).toInt(), rs.at(i, 3).toInt(),
                               tipoDoLubri(rs.at(i, 6).toString(), rs.at(i, 4).toInt()), rs.at(i, 5).toString().section(kSep, 1, 1).toInt()};
            const auto v = vendas.find(k);
            if (v != vendas.end() && v->second != Currency()) continue;
            ASSERT_EQ(con.ExecutaSQL(QStringLiteral("DELETE FROM MovimentoCaixaPista WHERE Empresa = ? AND Data = ? AND [Numero do Movimento] = ?"),
                                     {empresa, rs.at(i, 0).toDate(), rs.at(i, 1).toInt()}),
                      1);
        }
        // The entries of a combination whose total moved go, for one at its total.
        for (int i = 0; i < rs.count(); ++i) {
            const ChaveLubri k{rs.at(i, 0).toDate(), rs.at(i, 2).toInt(), rs.at(i, 3).toInt(),
                               tipoDoLubri(rs.at(i, 6).toString(), rs.at(i, 4).toInt()), rs.at(i, 5).toString().section(kSep, 1, 1).toInt()};
            const auto v = vendas.find(k);
            if (v == vendas.end() || v->second == Currency()) continue;
            const Currency lancado = con.ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM(Valor), 0) FROM MovimentoCaixaPista WHERE Empresa = ?"
                                                                       " AND Data = ? AND Periodo = ? AND [Numero da Ilha] = ? AND [Dados Interno] = ?"),
                                                        {empresa, std::get<0>(k), std::get<1>(k), std::get<2>(k), rs.at(i, 5).toString()})
                                         .toCurrency();
            if (lancado == v->second) continue;
            ASSERT_GE(con.ExecutaSQL(QStringLiteral("DELETE FROM MovimentoCaixaPista WHERE Empresa = ? AND Data = ? AND Periodo = ?"
                                                    " AND [Numero da Ilha] = ? AND [Dados Interno] = ?"),
                                     {empresa, std::get<0>(k), std::get<1>(k), std::get<2>(k), rs.at(i, 5).toString()}),
                      1);
        }
    }
    ASSERT_TRUE(falha.isEmpty()) << falha.toStdString();
    LancaOrigensSemLancamento(con);
}

void ConfereLivros(kvt::db::cConexao& con, int empresa)
{
    const std::vector<QString> erros = DivergenciasLivros(con, empresa);
    if (erros.empty()) return;
    QString texto = QStringLiteral("Os livros da empresa %1 não conferem com as origens:").arg(empresa);
    for (const QString& e : erros) texto += QStringLiteral("\n  ") + e;
    ADD_FAILURE() << texto.toStdString();
}


std::vector<QString> DivergenciasLivros(kvt::db::cConexao& con)
{
    QString falha;
    std::vector<QString> todas;
    for (int empresa : empresasDosLivros(con, &falha)) {
        const auto daEmpresa = DivergenciasLivros(con, empresa);
        for (const QString& d : daEmpresa) todas.push_back(QStringLiteral("empresa %1: ").arg(empresa) + d);
    }
    if (!falha.isEmpty()) todas.push_back(QStringLiteral("consulta falhou: ") + falha);
    return todas;
}

void ConfereLivros(kvt::db::cConexao& con)
{
    QString falha;
    const std::vector<int> empresas = empresasDosLivros(con, &falha);
    if (!falha.isEmpty()) {
        ADD_FAILURE() << "Os livros não foram conferidos: " << falha.toStdString();
        return;
    }
    for (int empresa : empresas) ConfereLivros(con, empresa);
}

void ConfereLivrosDesde(kvt::db::cConexao& con, const std::vector<QString>& antes)
{
    QString texto;
    for (const QString& d : DivergenciasLivros(con))
        if (std::find(antes.begin(), antes.end(), d) == antes.end()) texto += QStringLiteral("\n  ") + d;
    if (!texto.isEmpty()) ADD_FAILURE() << ("Os livros não conferem com as origens:" + texto).toStdString();
}

}  // namespace kvt::test
