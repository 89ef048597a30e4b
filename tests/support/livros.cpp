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
    // Whether the row must post (null: the row posts when it names an entry).
    std::function<bool(const Linha&)> deveLancar;
    // Or: rows dated (`colunaData`) before the re-posting's first day were posted by the former
    // system, which the re-posting leaves alone; the later ones must post.
    bool desdeReprocessamento = false;
    // The integration without which the row is saved unposted on purpose (told to the user).
    const char* integracao = nullptr;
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
            .nome =
                [rotulo](const Linha& l) {
                    return QString::fromLatin1(rotulo) +
                           QStringLiteral(" %1/%2").arg(l.texto("Numero da Conta"), l.texto("Numero do Cheque"));
                }};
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
        // Cards typed on the card screen or taken at a till.
        {.livro = Livro::Pista,
         .tabela = "Movimento_Cartao_Credito",
         .colunaNumero = "Numero do Movimento do Caixa",
         .colunaData = "Data de Emissao",
         .colunasValor = {"Valor"},
         .colunaChave = "Codigo do Cartao",
         .chaveDoCodigo = &chave_pista::Cartao,
         .colunaPeriodo = "Periodo",
         .colunaIlha = "Ilha",
         .compartilhada = true,
         .nome =
             [](const Linha& l) {
                 return QStringLiteral("cartão %1 lançamento %2").arg(l.inteiro("Codigo do Cartao")).arg(l.inteiro("Numero do Lancamento"));
             }},
        // Post-dated cheques of a shift, pending or settled (deposited or cashed): the entry the
        // shift posted when it took the cheque moves with it to the settled table and back.
        chequePrazo("Movimento_Cheque", "cheque"),
        chequePrazo("Baixa_Cheque", "cheque baixado"),
        // Pump calibrations: one entry, named twice by the row.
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
         .compartilhada = true,
         .nome =
             [](const Linha& l) {
                 return QStringLiteral("nota baixada %1 cliente %2 ordem %3")
                     .arg(l.inteiro("Numero da Nota"))
                     .arg(l.inteiro("Codigo do Cliente"))
                     .arg(l.inteiro("Ordem"));
             },
         .liquidoDoDesconto = true},
        // Company cash book. A bill's issue posting ("DUPLICATAS A RECEBER"), open or settled; a
        // remainder bill has none of its own.
        {.livro = Livro::Caixa,
         .tabela = "Duplicata_Receber",
         .colunaNumero = "Numero do Movimento",
         .colunaData = "Data de Emissao",
         .chave = nullptr,
         .nome = [](const Linha& l) { return QStringLiteral("duplicata %1").arg(l.inteiro("Numero do Documento")); }},
        {.livro = Livro::Caixa,
         .tabela = "Baixa_Duplicata_Receber",
         .colunaNumero = "Numero do Movimento",
         .colunaData = "Data de Emissao",
         .chave = nullptr,
         .nome = [](const Linha& l) { return QStringLiteral("duplicata baixada %1").arg(l.inteiro("Numero do Documento")); }},
        // A bill's settlement: what was received in cash and cheques.
        {.livro = Livro::Caixa,
         .tabela = "Baixa_Duplicata_Receber",
         .colunaNumero = "Numero do Movimento da Baixa",
         .colunaData = "Data do Pagamento",
         .colunasValor = {"Valor Pago", "Valor Pago Cheque Vista", "Valor Pago Cheque Prazo"},
         .chave = nullptr,
         .nome = [](const Linha& l) { return QStringLiteral("baixa da duplicata %1").arg(l.inteiro("Numero do Documento")); }},
        // A note line settled on its own: its total at the settlement date.
        {.livro = Livro::Caixa,
         .tabela = "Baixa_Nota_Abastecimento",
         .colunaNumero = "Numero do Movimento Financeiro",
         .colunaData = "Data da Baixa",
         .colunasValor = {"Valor Total"},
         .chave = nullptr,
         .empresaQueBaixa = true,
         .nome =
             [](const Linha& l) {
                 return QStringLiteral("baixa da nota %1 cliente %2 ordem %3")
                     .arg(l.inteiro("Numero da Nota"))
                     .arg(l.inteiro("Codigo do Cliente"))
                     .arg(l.inteiro("Ordem"));
             }},
        // The lines of a cash composition.
        {.livro = Livro::Caixa,
         .tabela = "Movimento_Composicao_Caixa",
         .colunaNumero = "Numero do Movimento do Caixa",
         .colunaData = "Data",
         .colunasValor = {"Valor"},
         .chave = nullptr,
         .nome =
             [](const Linha& l) {
                 return QStringLiteral("composição %1 período %2 ilha %3 código %4")
                     .arg(dataTexto(l("Data").toDate()))
                     .arg(l.inteiro("Periodo"))
                     .arg(l.inteiro("Numero da Ilha"))
                     .arg(l.inteiro("Codigo da Composicao"));
             }},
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
        // From totals: oils of a sub-stock, a shift's authorised discounts, the loyalty and postal
        // card discounts, the till's sundry cash and at-sight cheques, the pump reading's fuel
        // sales, a fuelling settled at a till.
        for (const char* inicio : {"LUBRI|@|", "DESC.ABAST|@|", "C.FID|@|", "C.CORREIOS|@|", "CX.PISTA DIV.|@|", "BOMBA|@|", "Data="})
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

// The cash book's kinds whose entries each have a source row: the integration names whose
// standard history and credit account an entry carries.
const char* const kIntegracoesComFonte[] = {"DUPLICATAS A RECEBER", "BAIXA DUPLICATAS A RECEBER"};

class Conferencia {
public:
    Conferencia(kvt::db::cConexao& con, int empresa) : con_(con), empresa_(empresa) {}

    std::vector<QString> executa()
    {
        leLivro(Livro::Pista);
        leLivro(Livro::Caixa);
        for (const Fonte& f : fontes()) confereFonte(f);
        confereEntradas();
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

    bool temIntegracao(const char* nome)
    {
        const auto achada = integracoes_.find(nome);
        if (achada != integracoes_.end()) return achada->second;
        const Recordset rs = abre(QStringLiteral("SELECT Nome FROM Integracao_Caixa WHERE Empresa = ? AND Nome = ?"),
                                  {empresa_, QString::fromLatin1(nome)});
        return integracoes_[nome] = rs.count() > 0;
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
            } else {
                e.historico = x.inteiro("Codigo do Historico");
                e.tipoLancamento = x.inteiro("Codigo do Tipo de Movimento");
            }
            livro(l)[{e.data, e.numero}] = e;
        }
    }

    void confereFonte(const Fonte& f)
    {
        QString sql = QStringLiteral("SELECT * FROM ") + QString::fromLatin1(f.tabela) +
                      (f.empresaQueBaixa ? QStringLiteral(" WHERE Empresa >= 0") : QStringLiteral(" WHERE Empresa = ?"));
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
                if (f.temRegra() && f.lanca(x) && (!f.integracao || temIntegracao(f.integracao)))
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
            if (f.colunaTipo && x(f.colunaTipo).toInt() != e.tipo)
                erro(onde + QStringLiteral("tipo de caixa %1 na origem, %2 no lançamento").arg(x(f.colunaTipo).toInt()).arg(e.tipo));
        }
    }

    // The integration names an entry of the cash book may be of, by its history and credit.
    std::set<std::pair<int, QString>> integracoesComFonte()
    {
        std::set<std::pair<int, QString>> r;
        for (const char* nome : kIntegracoesComFonte) {
            const Recordset rs = abre(QStringLiteral("SELECT * FROM Integracao_Caixa WHERE Empresa = ? AND Nome = ?"),
                                      {empresa_, QString::fromLatin1(nome)});
            for (int i = 0; i < rs.count(); ++i)
                r.insert({rs.at(i, QStringLiteral("Codigo do Lancamento Padrao")).toInt(),
                          rs.at(i, QStringLiteral("Numero da Conta Credito")).toString().trimmed()});
        }
        return r;
    }

    void confereEntradas()
    {
        for (auto& [k, e] : pista_) {
            if (e.chave.isEmpty()) continue;   // typed by hand or from totals without a key
            const Especie* especie = especieDe(e.chave);
            if (!especie) {
                erro(descreve(Livro::Pista, e) + QStringLiteral(": espécie de lançamento não declarada"));
                continue;
            }
            if (!especie->temFonte) continue;
            confereFontes(Livro::Pista, e);
        }
        const auto comFonte = integracoesComFonte();
        for (auto& [k, e] : caixa_) {
            if (!e.fontes.isEmpty() || e.compartilhada) {
                confereFontes(Livro::Caixa, e);
                continue;
            }
            if (e.tipoLancamento == 2 && comFonte.count({e.historico, e.credito}))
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
                                                    " VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?)"),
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
