/*
 * Turns the lines of a shift's composition and the shift's sales into automatic entries of
 * Movimento_Caixa, and takes them back again. Posting and removal both go through the lines first
 * and the sales after. Line entries are found again by the numbers handed back to the caller,
 * while sales entries are found by credit account and Complemento text, so that text works as a
 * key that both directions must build alike. Accounts and history code come from the integration
 * table, and an entry that fails does not stop the ones after it.
 */
#include "cash/lancamento_composicao.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cMovimentoBomba.h"
#include "records/cMovimentoFinanceiro.h"
#include "records/cMovimentoLubrificante.h"
#include "shell/kvt_variaveis_globais.h"

#include <QStringList>

namespace kvt::cash {

namespace {

using kvt::Currency;

const QString kIntegracaoLinha = QStringLiteral("COMPOSICAO CAIXA-");
const QString kIntegracaoVenda = QStringLiteral("VENDA DE ");
const QString kTituloIntegridade = QStringLiteral("Erro de Integridade");

// nome goes into the posting's Complemento and codigo into the pump total. The codes are two
// characters wide, a single letter being filled with a blank. A name changed here would no longer
// match the sales entries already in the cash book.
struct Combustivel {
    const char* nome;
    const char* codigo;
};
const Combustivel kCombustiveis[] = {{"ALCOOL", "A "},     {"ALCOOL AD.", "AA"},   {"DIESEL", "D "},
                                     {"DIESEL AD.", "DA"}, {"GASOLINA", "G "},     {"GASOLINA AD.", "GA"}};

// What names a posting in the cash book: the word or fuel, the cash type and the shift
// ("DINHEIRO Caixa de combustíveis - Per.1").
QString complemento(const QString& palavra, const ChaveComposicao& chave)
{
    // mid(2) drops the digit and blank in front of the list text, so type 1 gives "Caixa de
    // combustíveis". A type outside 1 to 3 gives an empty middle part, since value() returns an
    // empty string for an index out of range.
    return palavra + u' ' + TiposMovimentoComposicao().value(chave.tipoMovimento - 1).mid(2) +
           QStringLiteral(" - Per.") + QString::number(chave.periodo);
}

QString palavraDaVenda(int tipoMovimento)
{
    return tipoMovimento == 1 ? QStringLiteral("COMBUSTIVEIS") : tipoMovimento == 2 ? QStringLiteral("LUBRIFICANTES")
                                                                                     : QString();
}

AvisoLancamento semIntegracao(const QString& nome)
{
    return {QStringLiteral("Não existe a integração=") + nome + QStringLiteral("."), QStringLiteral("Registro Inexistente")};
}

AvisoLancamento naoIntegrado(Currency valor)
{
    return {QStringLiteral("Não foi integrado no caixa o valor=") + Format(valor, QStringLiteral("###,###,##0.00")),
            kTituloIntegridade};
}

// The sales postings of the shift and cash type in the cash book, by their credit account and
// their text.
QString condicaoVendas()
{
    return QStringLiteral(" FROM Movimento_Caixa WHERE Empresa = ? AND Data = ? AND [Numero da Conta Credito] = ?"
                          " AND [Codigo do Tipo de Movimento] = ? AND Complemento = ?");
}

// An automatic entry as the cash book holds it, to tell whether a posting stands as it should.
struct EntradaLancada {
    int numero = 0;
    Currency valor;
    QString debito, credito, complemento;
    int historico = 0;
};

// Beyond the amount, the accounts and the history code are compared too, so an entry posted under
// earlier integration settings counts as different. The integration must have been located before
// the call.
bool mesmaEntrada(const EntradaLancada& e, Currency valor, const QString& complemento, const cIntegracaoCaixa& i)
{
    return e.valor == valor && e.complemento == complemento && e.debito == i.NumeroContaDebito &&
           e.credito == i.NumeroContaCredito && e.historico == i.CodigoLancamentoPadrao;
}

// The condition is appended after three fixed placeholders, so parametros begins with company,
// date and movement type and then holds the values of condicao in their order.
std::vector<EntradaLancada> lancadas(const QString& condicao, const kvt::db::Params& parametros)
{
    std::vector<EntradaLancada> r;
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT [Numero do Movimento], Valor, [Numero da Conta Debito], [Numero da Conta Credito],"
                       " Complemento, [Codigo do Historico] FROM Movimento_Caixa WHERE Empresa = ? AND Data = ?"
                       " AND [Codigo do Tipo de Movimento] = ? AND ") +
            condicao + QStringLiteral(" ORDER BY [Numero do Movimento]"),
        parametros);
    for (int k = 0; k < rs.count(); ++k)
        r.push_back({rs.at(k, 0).toInt(), rs.at(k, 1).toCurrency(), rs.at(k, 2).toString(), rs.at(k, 3).toString(),
                     rs.at(k, 4).toString(), rs.at(k, 5).toInt()});
    return r;
}

// The composition's own island is left out of the count, so the answer is the same whether its
// rows have been deleted yet or not.
bool outraIlhaDoTurno(const ChaveComposicao& chave)
{
    return gConexao
               ->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Composicao_Caixa WHERE Empresa = ?"
                                               " AND Data = ? AND Periodo = ? AND [Tipo do Movimento] = ?"
                                               " AND [Numero da Ilha] <> ?"),
                                {gEmpresa, chave.data, chave.periodo, chave.tipoMovimento, chave.ilha})
               .toInt() > 0;
}

}  // namespace

const QStringList& TiposMovimentoComposicao()
{
    static const QStringList tipos{QStringLiteral("1 Caixa de combustíveis"), QStringLiteral("2 Caixa de óleo/diversos"),
                                   QStringLiteral("3 Caixa da Conveniência")};
    return tipos;
}

// The tests do not exclude each other and the last match wins: "Despesa em dinheiro" sets DINHEIRO
// first and ends as DESPESA CAIXA. A cheque needs both words, so "Cheque à vista" is posted and
// "Cheque pré-datado" gives an empty word.
QString PalavraDaComposicao(const QString& nome)
{
    const QString n = nome.toUpper();
    QString palavra;
    if (n.contains(u"DINHEIRO")) palavra = QStringLiteral("DINHEIRO");
    if (n.contains(u"MOEDA")) palavra = QStringLiteral("MOEDA");
    if (n.contains(u"DESPESA")) palavra = QStringLiteral("DESPESA CAIXA");
    if (n.contains(u"VISTA") && n.contains(u"CHEQUE")) palavra = QStringLiteral("CHEQUE A VISTA");
    return palavra;
}

bool TravaComposicoes() { return gConexao->TravaEscritas(QStringLiteral("Movimento_Composicao_Caixa")); }

LancamentoComposicao LancaComposicao(const ChaveComposicao& chave, const std::vector<LinhaComposicao>& linhas,
                                     cMovimentoBomba& bomba, bool mantemLinhas)
{
    LancamentoComposicao r;
    r.numeros.assign(linhas.size(), 0);
    const cMovimentoFinanceiro::Entrada base{gEmpresa, chave.data, {}, {}, {}, gUsuario};
    const AvisoLancamento naoExcluido{QStringLiteral("Não foi excluído o movimento do caixa!"),
                                      QStringLiteral("Erro de Integridade.")};
    for (size_t i = 0; i < linhas.size(); ++i) {
        const LinhaComposicao& l = linhas[i];
        const bool postavel = l.codigo > 0 && l.valor > Currency{};
        const QString palavra = postavel ? PalavraDaComposicao(l.nome) : QString();
        const QString texto = palavra.isEmpty() ? QString() : complemento(palavra, chave);
        if (mantemLinhas && l.numeroMovimentoCaixa > 0) {
            cIntegracaoCaixa integracao;
            const auto antiga = lancadas(QStringLiteral("[Numero do Movimento] = ?"),
                                         {gEmpresa, chave.data, int(cMovimentoFinanceiro::Automatico), l.numeroMovimentoCaixa});
            // The order of the tests matters: LocalizarCodigo fills integracao with the accounts
            // that mesmaEntrada then reads. A number that finds no automatic entry of this date
            // leaves antiga empty, and the line goes on to be posted anew.
            if (!palavra.isEmpty() && antiga.size() == 1 &&
                integracao.LocalizarCodigo(gEmpresa, kIntegracaoLinha + palavra) &&
                mesmaEntrada(antiga.front(), l.valor, texto, integracao)) {
                r.numeros[i] = l.numeroMovimentoCaixa;
                r.lancou = true;
                continue;
            }
            if (cMovimentoFinanceiro().ExcluirMovimento(gEmpresa, chave.data, l.numeroMovimentoCaixa) < 0)
                r.avisos.push_back(naoExcluido);
        }
        // Placed after the removal so that a line lowered to zero, or renamed to a kind with no
        // word, still has its old entry taken back.
        if (palavra.isEmpty()) continue;
        cMovimentoFinanceiro::Entrada e = base;
        e.valor = l.valor;
        e.complemento = texto;
        cMovimentoFinanceiro::Lancamento lancamento;
        // A refused entry is told and the line stays unposted; the rest of the posting goes on.
        kvt::db::EmPasso(*gConexao, [&] {
            lancamento = cMovimentoFinanceiro::LancaIntegracao(kIntegracaoLinha + palavra, e);
            return lancamento.numero > 0;
        });
        if (!lancamento.mensagem.isEmpty()) {
            r.avisos.push_back({lancamento.mensagem, lancamento.titulo});
            continue;
        }
        if (lancamento.numero > 0) {
            r.numeros[i] = lancamento.numero;
            r.lancou = true;
        } else {
            r.avisos.push_back(naoIntegrado(l.valor));
        }
    }

    // The shift's sales: one amount per fuel, or the oils and sundries as one.
    const QString palavra = palavraDaVenda(chave.tipoMovimento);
    if (palavra.isEmpty()) return r;
    std::vector<std::pair<QString, Currency>> vendas;
    // Start and end are the same date and the same shift, so each total covers one shift. The
    // island isn't passed, which is why one set of sales entries serves all islands.
    if (chave.tipoMovimento == 1) {
        for (const Combustivel& c : kCombustiveis)
            vendas.emplace_back(QString::fromLatin1(c.nome),
                                bomba.TotalizaValorCombustivel(gEmpresa, chave.data, chave.data, QString::fromLatin1(c.codigo),
                                                               chave.periodo, chave.periodo));
    } else {
        cMovimentoLubrificante lubrificante;
        vendas.emplace_back(palavra, lubrificante.TotalizaValor(gEmpresa, chave.data, QString::number(chave.periodo), 3));
    }
    cIntegracaoCaixa integracao;
    // Without the integration there are no accounts to post to or search by, so standing entries
    // are left as they are. One warning is enough however many fuels were sold, and none is given
    // when nothing was.
    if (!integracao.LocalizarCodigo(gEmpresa, kIntegracaoVenda + palavra)) {
        for (const auto& [nome, valor] : vendas)
            if (valor > Currency{}) {
                r.avisos.push_back(semIntegracao(kIntegracaoVenda + palavra));
                break;
            }
        return r;
    }
    // What the cash book holds of the shift's sales, in one query.
    QStringList textos;
    for (const auto& venda : vendas) textos << complemento(venda.first, chave);
    // With the six fuels this makes four leading values and six texts, ten in all, matching the
    // placeholders of lancadas, the account test and the IN list in that order.
    kvt::db::Params parametros{gEmpresa, chave.data, int(cMovimentoFinanceiro::Automatico), integracao.NumeroContaCredito};
    QString em;
    for (const QString& t : textos) {
        em += em.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        parametros.push_back(t);
    }
    const auto postadas =
        lancadas(QStringLiteral("[Numero da Conta Credito] = ? AND Complemento IN (") + em + u')', parametros);
    for (size_t v = 0; v < vendas.size(); ++v) {
        const Currency valor = vendas[v].second;
        // mantida speaks for the last entry found and therefore counts only when there is exactly
        // one. Gasoline posted at 1,000.00 and now sold at 1,050.00 is deleted and posted at the
        // new amount; two entries with the same text are both deleted and replaced by one.
        std::vector<int> daVenda;
        bool mantida = false;
        for (const EntradaLancada& e : postadas)
            if (e.complemento == textos[v]) {
                daVenda.push_back(e.numero);
                mantida = mesmaEntrada(e, valor, textos[v], integracao);
            }
        if (daVenda.size() == 1 && mantida && valor > Currency{}) {
            r.lancou = true;
            continue;
        }
        // Sold at another amount since it was posted (a corrected reading), or no longer sold.
        for (int numero : daVenda)
            if (cMovimentoFinanceiro().ExcluirMovimento(gEmpresa, chave.data, numero) < 0) r.avisos.push_back(naoExcluido);
        // Comes after the deletion, so a fuel whose sale fell to zero has its old entry removed
        // and gets no new one.
        if (valor <= Currency{}) continue;
        cMovimentoFinanceiro::Entrada e = base;
        e.valor = valor;
        e.complemento = textos[v];
        int numero = 0;
        kvt::db::EmPasso(*gConexao, [&] {
            numero = cMovimentoFinanceiro::LancaAutomatico(e, integracao.NumeroContaDebito, integracao.NumeroContaCredito,
                                                           integracao.CodigoLancamentoPadrao);
            return numero > 0;
        });
        if (numero > 0)
            r.lancou = true;
        else
            r.avisos.push_back(naoIntegrado(valor));
    }
    return r;
}

void ExcluiLancamentosComposicao(const ChaveComposicao& chave, const std::vector<int>& numeros,
                                 std::vector<AvisoLancamento>& avisos)
{
    const AvisoLancamento naoExcluido{QStringLiteral("Não foi excluído o movimento do caixa!"),
                                      QStringLiteral("Erro de Integridade.")};
    cMovimentoFinanceiro m;
    for (int numero : numeros)
        if (numero > 0 && m.ExcluirMovimento(gEmpresa, chave.data, numero) < 0) avisos.push_back(naoExcluido);

    const QString palavra = palavraDaVenda(chave.tipoMovimento);
    // The lines' entries belong to this composition alone and are removed whatever the other
    // islands hold. The sales entries are shared, and deleting them while another island's
    // composition remains would take its sales out of the cash book.
    if (palavra.isEmpty() || outraIlhaDoTurno(chave)) return;
    cIntegracaoCaixa integracao;
    if (!integracao.LocalizarCodigo(gEmpresa, kIntegracaoVenda + palavra)) {
        avisos.push_back(semIntegracao(kIntegracaoVenda + palavra));
        return;
    }
    QStringList textos;
    if (chave.tipoMovimento == 1)
        for (const Combustivel& c : kCombustiveis) textos << complemento(QString::fromLatin1(c.nome), chave);
    else
        textos << complemento(palavra, chave);
    // Rows are matched by text rather than by number, so duplicates of a fuel go together. Only a
    // negative result is a failure; a fuel with nothing posted deletes no rows and gives no
    // warning.
    for (const QString& texto : textos)
        if (gConexao->ExecutaSQL(QStringLiteral("DELETE") + condicaoVendas(),
                                 {gEmpresa, chave.data, integracao.NumeroContaCredito,
                                  int(cMovimentoFinanceiro::Automatico), texto}) < 0)
            avisos.push_back(naoExcluido);
}

}  // namespace kvt::cash
