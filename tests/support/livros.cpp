#include "livros.h"

#include "platform/currency.h"
#include "platform/db/recordset.h"
#include "platform/db/value.h"
#include "records/cMovimentoCaixaPista.h"

#include <QDate>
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
    int tipoLancamento = 0; // the cash book's entry type (2: automatic)
    int origem = 0;         // the ledger's origin code (0: posted from a menu, not an island-cash call)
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
    const char* colunaTipo = nullptr;
    // The cash type of an entry the row posted from its menu (origin 0); an island-cash call gives
    // its own, which the row does not keep (0: not checked).
    int tipoDoMenu = 0;
    // Columns computed beside the row's own (the table is read as `t`).
    const char* colunasExtras = nullptr;
    // Whether the row must post (null: the row posts when it names an entry; the Fonte's comment
    // says why a row may post nothing).
    std::function<bool(const Linha&)> deveLancar;
    // Or: rows dated (`colunaData`) before the re-posting's first day were posted by the former
    // system, which the re-posting leaves alone; the later ones must post.
    bool desdeReprocessamento = false;
    // The integration without which the row is saved unposted on purpose (told to the user).
    const char* integracao = nullptr;
    // Or the integration named by the row.
    std::function<QString(const Linha&)> integracaoDe = nullptr;
    bool compartilhada = false;
    // The entry is the settling company's, which the row does not keep (a note line of one
    // company settled from another's office): found in the row's company, else in another's.
    bool empresaQueBaixa = false;
    // The row's key columns (rows that must post), by which a seeded row is given its entry.
    std::vector<const char*> chaveLinha = {};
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
    bool lanca(const Linha& l) const
    {
        if (desdeReprocessamento) return l(colunaData).toDate() >= kInicioReprocessamento;
        return deveLancar(l);
    }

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
            // A cheque of the shop's cash (movement type 3) is not the forecourt's: it posts nothing.
            .deveLancar = [](const Linha& l) { return l.texto("Tipo do Movimento") != QLatin1String("3"); },
            .integracao = "CHEQUE PRE-DATADO",
            .nome =
                [rotulo](const Linha& l) {
                    return QString::fromLatin1(rotulo) +
                           QStringLiteral(" %1/%2").arg(l.texto("Numero da Conta"), l.texto("Numero do Cheque"));
                }};
}

// A bill's issue posting, in the open or the settled table.
Fonte duplicata(const char* tabela, const char* rotulo)
{
    return {.livro = Livro::Caixa,
            .tabela = tabela,
            .colunaNumero = "Numero do Movimento",
            .colunaData = "Data de Emissao",
            .colunasValor = {"Valor do Vencimento"},
            .chave = nullptr,
            .colunasExtras = "CASE WHEN EXISTS (SELECT 1 FROM Baixa_Duplicata_Receber b WHERE b.Empresa = t.Empresa"
                             " AND b.[Codigo do Cliente] = t.[Codigo do Cliente] AND b.[Data de Emissao] = t.[Data de Emissao]"
                             " AND b.[Numero do Documento] <> t.[Numero do Documento] AND b.[Valor Restante] > 0"
                             " AND b.[Valor Restante] = t.[Valor do Vencimento]"
                             " AND b.[Data do Vencimento do Restante] = t.[Data do Vencimento]) THEN 1 ELSE 0 END AS [Restante]",
            .deveLancar = [](const Linha& l) { return l.inteiro("Restante") == 0; },
            .integracao = "DUPLICATAS A RECEBER",
            .nome = [rotulo](const Linha& l) {
                return QString::fromLatin1(rotulo) + QStringLiteral(" %1").arg(l.inteiro("Numero do Documento")) +
                       (l.inteiro("Restante") ? QStringLiteral(" (restante)") : QString());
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
         .chaveLinha = {"Empresa", "Registro"},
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
         .chaveLinha = {"Empresa", "Data", "Periodo", "Codigo do Funcionario", "Tipo de Movimento", "Ordem"},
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
         .colunasExtras = "(SELECT c.Nome FROM Cartao_Credito c WHERE c.Codigo = t.[Codigo do Cartao]) AS [Nome do Cartao]",
         .deveLancar = [](const Linha&) { return true; },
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
        // (settled by discount) posts nothing.
        {.livro = Livro::Caixa,
         .tabela = "Baixa_Duplicata_Receber",
         .colunaNumero = "Numero do Movimento da Baixa",
         .colunaData = "Data do Pagamento",
         .colunasValor = {"Valor Pago", "Valor Pago Cheque Vista", "Valor Pago Cheque Prazo"},
         .chave = nullptr,
         .deveLancar =
             [](const Linha& l) {
                 return l.valor("Valor Pago") + l.valor("Valor Pago Cheque Vista") + l.valor("Valor Pago Cheque Prazo") !=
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
        {.livro = Livro::Caixa,
         .tabela = "Movimento_Composicao_Caixa",
         .colunaNumero = "Numero do Movimento do Caixa",
         .colunaData = "Data",
         .colunasValor = {"Valor"},
         .chave = nullptr,
         .colunasExtras = "(SELECT c.Nome FROM Composicao_Caixa c WHERE c.Codigo = t.[Codigo da Composicao]) AS [Nome da Composicao]",
         .deveLancar = [](const Linha& l) { return l.valor("Valor") > Currency() && !palavraDaComposicao(l.texto("Nome da Composicao")).isEmpty(); },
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
        // From totals, each summed against its sources (confereTotais): oils of a sub-stock, a
        // fuelling's authorised discount, the loyalty and postal card discounts, the till's sundry
        // cash and at-sight cheques, the pump reading's fuel sales.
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
            if (pista) {
                e.chave = x.texto("Dados Interno");
                e.periodo = x.inteiro("Periodo");
                e.ilha = x.inteiro("Numero da Ilha");
                e.tipo = x.inteiro("Tipo do Movimento");
                e.origem = x.inteiro("Origem");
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
            if (f.temRegra() && !f.lanca(x)) {
                erro(nome + QStringLiteral(" não lança, mas aponta o lançamento %1").arg(numero));
            }
            auto it = entradas.find({data, numero});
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
            if (f.colunaTipo && x.texto(f.colunaTipo).toInt() != e.tipo)
                erro(onde + QStringLiteral("tipo de caixa %1 na origem, %2 no lançamento").arg(x.texto(f.colunaTipo).toInt()).arg(e.tipo));
            if (f.tipoDoMenu && e.origem == 0 && e.tipo != f.tipoDoMenu)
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
            using K = std::tuple<QDate, int, int, int, int>;
            std::map<K, Currency> lancado, vendas;
            std::map<K, QStringList> numeros;
            for (const auto& [c, e] : pista_) {
                if (!e.chave.startsWith(QStringLiteral("LUBRI") + sep)) continue;
                const K k{e.data, e.periodo, e.ilha, e.tipo, e.chave.section(sep, 1, 1).toInt()};
                lancado[k] += e.valor;
                numeros[k] << QString::number(e.numero);
            }
            const Recordset rs = abre(QStringLiteral("SELECT Data, Periodo, [Numero da Ilha], [Tipo do Movimento],"
                                                     " [Codigo do Tipo do SubEstoque], [Valor Total] FROM Movimento_Lubrificante"
                                                     " WHERE Empresa = ?"),
                                      {empresa_});
            for (int i = 0; i < rs.count(); ++i)
                vendas[{rs.at(i, 0).toDate(), rs.at(i, 1).toInt(), rs.at(i, 2).toInt(), rs.at(i, 3).toInt(), rs.at(i, 4).toInt()}] +=
                    rs.at(i, 5).toCurrency();
            comparaTotais<K>(QStringLiteral("LUBRI"), lancado, numeros, vendas, QStringLiteral("as vendas de produto"),
                             [](const K& k) {
                                 return QStringLiteral("de %1 período %2 ilha %3 tipo de caixa %4 subestoque %5")
                                     .arg(dataTexto(std::get<0>(k)))
                                     .arg(std::get<1>(k))
                                     .arg(std::get<2>(k))
                                     .arg(std::get<3>(k))
                                     .arg(std::get<4>(k));
                             },
                             [&](const K& k) { return vendas.at(k) != Currency(); });
        }
        // Fuel sales of a till's pump reading: per date, shift and sub-cash, the pump movement's
        // coupon copy at price times litres, in cents per nozzle. A reading (sub-cash 999 until
        // the shift's cash renumbers it) always posts; other sub-cash readings are typed, not
        // posted, and are summed only where an entry names them.
        {
            using K = std::tuple<QDate, int, int>;
            std::map<K, Currency> lancado, vendas;
            std::map<K, QStringList> numeros;
            for (const auto& [c, e] : pista_) {
                if (!e.chave.startsWith(QStringLiteral("BOMBA") + sep)) continue;
                const K k{e.data, e.periodo, e.chave.section(sep, 1, 1).toInt()};
                lancado[k] += e.valor;
                numeros[k] << QString::number(e.numero);
            }
            const Recordset rs = abre(QStringLiteral("SELECT Data, Periodo, SubCaixa, [Preco de Venda], [Quantidade da Saida]"
                                                     " FROM Movimento_Bomba_Cupom WHERE Empresa = ?"),
                                      {empresa_});
            for (int i = 0; i < rs.count(); ++i)
                vendas[{rs.at(i, 0).toDate(), rs.at(i, 1).toInt(), rs.at(i, 2).toInt()}] +=
                    (rs.at(i, 3).toCurrency() * rs.at(i, 4).toCurrency()).round(2);
            comparaTotais<K>(QStringLiteral("BOMBA"), lancado, numeros, vendas, QStringLiteral("as leituras das bombas"),
                             [](const K& k) {
                                 return QStringLiteral("de %1 período %2 subcaixa %3")
                                     .arg(dataTexto(std::get<0>(k)))
                                     .arg(std::get<1>(k))
                                     .arg(std::get<2>(k));
                             },
                             [](const K& k) { return std::get<2>(k) == 999; });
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

void LancaOrigensSemLancamento(kvt::db::cConexao& con)
{
    for (const Fonte& f : fontes()) {
        if (f.livro != Livro::Pista || !f.temRegra() || f.chaveLinha.empty()) continue;
        const QString tabela = QString::fromLatin1(f.tabela);
        const QString coluna = QStringLiteral("[%1]").arg(QString::fromLatin1(f.colunaNumero));
        const Recordset rs = con.AbreRecordset(QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" WHERE COALESCE(") +
                                               coluna + QStringLiteral(", 0) = 0"));
        ASSERT_FALSE(rs.failed()) << rs.error().toStdString();
        Linha x{&rs, 0};
        for (x.r = 0; x.r < rs.count(); ++x.r) {
            if (!f.lanca(x)) continue;
            const int empresa = x.inteiro("Empresa");
            const QDate data = x(f.colunaData).toDate();
            const int numero = con.ExecutaEscalar(QStringLiteral("SELECT COALESCE(MAX([Numero do Movimento]), 0) + 1 FROM"
                                                                 " MovimentoCaixaPista WHERE Empresa = ? AND Data = ?"),
                                                  {empresa, data})
                                   .toInt();
            ASSERT_EQ(con.ExecutaSQL(QStringLiteral("INSERT INTO MovimentoCaixaPista (Empresa, Data, [Numero do Movimento], Valor,"
                                                    " Complemento, [Tipo do Movimento], Periodo, [Numero da Ilha], [Dados Interno])"
                                                    " VALUES (?, ?, ?, ?, ?, 2, ?, ?, ?)"),
                                     {empresa, data, numero, f.valor(x), f.nome(x).left(50), x(f.colunaPeriodo).toInt(),
                                      x(f.colunaIlha).toInt(), f.chaveDe(x)}),
                      1);
            QString onde;
            kvt::db::Params p{numero};
            for (const char* c : f.chaveLinha) {
                onde += (onde.isEmpty() ? QStringLiteral(" WHERE [") : QStringLiteral(" AND [")) + QString::fromLatin1(c) +
                        QStringLiteral("] = ?");
                const QString nomeColuna = QString::fromLatin1(c);
                if (nomeColuna.startsWith(QLatin1String("Data"))) p.push_back(x(c).toDate());
                else if (nomeColuna == QLatin1String("Periodo") || nomeColuna == QLatin1String("Tipo de Movimento"))
                    p.push_back(x(c).toString());
                else p.push_back(x(c).toInt());
            }
            ASSERT_EQ(con.ExecutaSQL(QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + coluna + QStringLiteral(" = ?") +
                                         onde,
                                     p),
                      1);
        }
    }
}

void ConfereLivros(kvt::db::cConexao& con, int empresa)
{
    const std::vector<QString> erros = DivergenciasLivros(con, empresa);
    if (erros.empty()) return;
    QString texto = QStringLiteral("Os livros da empresa %1 não conferem com as origens:").arg(empresa);
    for (const QString& e : erros) texto += QStringLiteral("\n  ") + e;
    ADD_FAILURE() << texto.toStdString();
}

namespace {

// Every company of the database that holds a ledger entry or a source row; empty with `falha`
// set when the query failed.
std::vector<int> empresasDosLivros(kvt::db::cConexao& con, QString* falha)
{
    const Recordset rs = con.AbreRecordset(QStringLiteral(
        "SELECT Empresa FROM MovimentoCaixaPista UNION SELECT Empresa FROM Movimento_Caixa"
        " UNION SELECT Empresa FROM Duplicata_Receber UNION SELECT Empresa FROM Baixa_Duplicata_Receber"
        " UNION SELECT Empresa FROM Baixa_Nota_Abastecimento UNION SELECT Empresa FROM Movimento_Falta_Caixa"
        " UNION SELECT Empresa FROM Movimento_Despesa_Caixa UNION SELECT Empresa FROM Movimento_Cartao_Credito"
        " UNION SELECT Empresa FROM Movimento_Cheque UNION SELECT Empresa FROM Baixa_Cheque"));
    std::vector<int> empresas;
    if (rs.failed()) {
        if (falha) *falha = rs.error();
        return empresas;
    }
    for (int i = 0; i < rs.count(); ++i) empresas.push_back(rs.at(i, 0).toInt());
    return empresas;
}

}  // namespace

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
