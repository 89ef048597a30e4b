/*
 * Stores and looks up forecourt cash entries, and posts or withdraws them for other modules. The
 * lookups share one shift condition and append to it an account test for the debit or credit side,
 * plus document, user or till tests. The static postings work on a local record and answer with a
 * Lancamento, so the caller's own record is not touched. A replacement withdraws first: the
 * answer's typing stamps go into the Entrada handed to LancaIntegracao, which then keeps them. The
 * key builders at the end compose the text that ties an entry to its source.
 */
#include "records/cMovimentoCaixaPista.h"

#include "platform/clock.h"
#include "records/cIntegracaoCaixa.h"

// The index lists the same five columns, in the same order, as the kTurno condition, which every
// lookup here starts with.
KVT_TABELA(cMovimentoCaixaPista, "MovimentoCaixaPista", KVT_COLUNAS_cMovimentoCaixaPista,
           .chave = {"Empresa", "Data", "Numero do Movimento"},
           .indices = {{"id_caixapista_turno", {"Empresa", "Data", "Periodo", "Numero da Ilha", "Complemento"}}})

namespace {

// Only "D", in either case and with surrounding blanks ignored, selects the debit column; every
// other text, an empty one included, selects credit. Both answers hold exactly one placeholder, so
// callers bind the account at the same position whichever side is asked for.
QString condicaoConta(const QString& lado)
{
    return lado.trimmed().toUpper() == QLatin1String("D") ? QStringLiteral(" AND [Numero da Conta Debito] = ?")
                                                          : QStringLiteral(" AND [Numero da Conta Credito] = ?");
}

// Five positional placeholders: each caller must bind company, date, period, island and complement
// first, in this order, before the values of whatever it appends.
const QString kTurno = QStringLiteral("Empresa = ? AND Data = ? AND Periodo = ? AND [Numero da Ilha] = ? AND Complemento = ?");

}  // namespace

bool cMovimentoCaixaPista::Incluir()
{
    return incluirNumerado(NumeroMovimento, QStringLiteral("Numero do Movimento"),
                           {QStringLiteral("Empresa"), QStringLiteral("Data")});
}

bool cMovimentoCaixaPista::LocalizarComplemento(int pEmpresa, const QDate& pData, int pPeriodo, int pIlha,
                                                const QString& pComplemento, const QString& pConta,
                                                const QString& pLado)
{
    return localizarOnde(kTurno + condicaoConta(pLado), {pEmpresa, pData, pPeriodo, pIlha, pComplemento, pConta},
                         QStringLiteral("[Numero do Movimento]"));
}

bool cMovimentoCaixaPista::LocalizarComplementoTipo(int pEmpresa, const QDate& pData, int pPeriodo, int pIlha,
                                                    const QString& pComplemento, const QString& pConta,
                                                    const QString& pLado, int pCodigoUsuario)
{
    // The user test is appended after the account test, so the user code must be bound last.
    return localizarOnde(kTurno + condicaoConta(pLado) + QStringLiteral(" AND [Codigo do Usuario] = ?"),
                         {pEmpresa, pData, pPeriodo, pIlha, pComplemento, pConta, pCodigoUsuario},
                         QStringLiteral("[Numero do Movimento]"));
}

bool cMovimentoCaixaPista::LocalizarDocumento(int pEmpresa, const QDate& pData, int pPeriodo, int pIlha,
                                              const QString& pComplemento, const QString& pDocumento,
                                              const QString& pConta, const QString& pLado, int pCodigoEcf)
{
    // The document test comes before the account test here, so the document is bound ahead of the
    // account in both branches.
    if (pCodigoEcf < 0)
        return localizarOnde(kTurno + QStringLiteral(" AND [Numero do Documento] = ?") + condicaoConta(pLado),
                             {pEmpresa, pData, pPeriodo, pIlha, pComplemento, pDocumento, pConta},
                             QStringLiteral("[Numero do Movimento]"));
    // COALESCE lets an entry with a null ECF match a search for 0; a plain equality would never
    // find it.
    return localizarOnde(kTurno + QStringLiteral(" AND [Numero do Documento] = ?") + condicaoConta(pLado) +
                             QStringLiteral(" AND COALESCE([Codigo da Ecf], 0) = ?"),
                         {pEmpresa, pData, pPeriodo, pIlha, pComplemento, pDocumento, pConta, pCodigoEcf},
                         QStringLiteral("[Numero do Movimento]"));
}

bool cMovimentoCaixaPista::AlterarSubCaixa(int pEmpresa, const QDate& pData, int pPeriodo, int pNovoSubCaixa)
{
    // Padded to three digits for the complement only; the key takes the plain number. For sub-cash
    // 7, " SubCx:999" becomes " SubCx:007" while the key becomes "BOMBA|@|7|@|".
    const QString numero = QStringLiteral("%1").arg(pNovoSubCaixa, 3, 10, QLatin1Char('0'));
    // The WHERE clause matches the whole 999 key, so entries already given a sub-cash are left
    // alone. Any result that is not negative counts as success, so a shift with no such entries
    // also answers true.
    return conexao().ExecutaSQL(
               QStringLiteral(R"(UPDATE MovimentoCaixaPista SET [Dados Interno] = ?, Complemento = REPLACE(Complemento, ?, ?)
 WHERE Empresa = ? AND Data = ? AND Periodo = ? AND [Dados Interno] = ?)"),
               {QStringLiteral("BOMBA|@|%1|@|").arg(pNovoSubCaixa), QStringLiteral(" SubCx:999"),
                QStringLiteral(" SubCx:") + numero, pEmpresa, pData, pPeriodo, QStringLiteral("BOMBA|@|999|@|")}) >= 0;
}

cMovimentoCaixaPista::Lancamento cMovimentoCaixaPista::LancaIntegracao(const QString& nomeIntegracao, const Entrada& e,
                                                                       const QString& valorDigitado)
{
    Lancamento l;
    cIntegracaoCaixa i;
    if (!i.LocalizarCodigo(e.empresa, nomeIntegracao)) {
        l.mensagem = QStringLiteral("Não existe a integração=") + nomeIntegracao + QStringLiteral(".");
        l.titulo = QStringLiteral("Registro Inexistente");
        return l;
    }
    cMovimentoCaixaPista m;
    m.Empresa = e.empresa;
    m.Data = e.data;
    // Only a starting value: Incluir assigns the real number, which is read back from the member
    // after the insert.
    m.NumeroMovimento = 1;
    m.Valor = e.valor;
    m.NumeroDocumento = e.documento;
    m.CodigoLancamentoPadrao = i.CodigoLancamentoPadrao;
    m.Complemento = e.complemento;
    // Only the debit account can be replaced by the caller; the credit account and the standard
    // entry come from the integration row.
    m.NumeroContaDebito = e.contaDebito.isEmpty() ? i.NumeroContaDebito : e.contaDebito;
    m.NumeroContaCredito = i.NumeroContaCredito;
    m.TipoMovimento = e.tipoMovimento;
    m.CodigoUsuario = e.usuario;
    m.Periodo = e.periodo;
    m.NumeroIlha = e.ilha;
    m.Chave = e.chave;
    m.Origem = e.origem;
    // A valid typing date marks a replacement: the original stamps stay and the alteration stamps
    // take the current clock. Otherwise the entry is new, typed now, with a null alteration date
    // and a midnight hour.
    if (e.dataDigitacao.isValid()) {
        m.DataDigitacao = e.dataDigitacao;
        m.HoraDigitacao = e.horaDigitacao;
        m.DataAlteracao = kvt::clock::today();
        m.HoraAlteracao = kvt::clock::time();
    } else {
        m.DataDigitacao = kvt::clock::today();
        m.HoraDigitacao = kvt::clock::time();
        m.DataAlteracao = QDate();
        m.HoraAlteracao = QTime(0, 0);
    }
    if (!m.Incluir()) {
        l.mensagem = QStringLiteral("Não foi integrado no caixa o valor=") + valorDigitado;
        l.titulo = QStringLiteral("Erro de Integridade");
        return l;
    }
    l.numero = m.NumeroMovimento;
    return l;
}

cMovimentoCaixaPista::Lancamento cMovimentoCaixaPista::RetiraLancamento(int pEmpresa, const QDate& pData,
                                                                        int pNumeroMovimento)
{
    Lancamento l;
    cMovimentoCaixaPista m;
    if (!m.LocalizarCodigo(pEmpresa, pData, pNumeroMovimento)) {
        l.mensagem = QStringLiteral("Não foi possível localizar o movimento do caixa!");
        l.titulo = QStringLiteral("Erro de Integridade.");
        return l;
    }
    // Copied before the deletion, since the caller needs them to post the replacement. They are
    // also filled when the deletion then fails, so success must be judged by numero, not by the
    // stamps.
    l.dataDigitacao = m.DataDigitacao;
    l.horaDigitacao = m.HoraDigitacao;
    l.tipoMovimento = m.TipoMovimento;
    l.origem = m.Origem;
    l.usuario = m.CodigoUsuario;
    kvt::db::Passo passo(m.conexao());
    const bool ok = m.Excluir(pEmpresa, pData, pNumeroMovimento);
    // Fecha stands first in the test so that the step is closed whether or not the deletion
    // worked; with the operands swapped, a failed deletion would skip it.
    if (!passo.Fecha() || !ok) {
        l.mensagem = QStringLiteral("Não foi excluído o movimento do caixa!");
        l.titulo = QStringLiteral("Erro de Integridade.");
        return l;
    }
    l.numero = pNumeroMovimento;
    return l;
}

cMovimentoCaixaPista::Lancamento cMovimentoCaixaPista::RetiraLancamentoGravado(int pEmpresa, const Fonte& o,
                                                                               bool* encontrado)
{
    cMovimentoCaixaPista m;
    const kvt::records::LancamentoGravado g = kvt::records::LeLancamentoGravado(m.conexao(), o);
    if (encontrado) *encontrado = g.encontrado;
    // Both a missing row and a row without an entry return here with numero 0 and an empty
    // message. A failed withdrawal also has numero 0 but carries a message, so callers must look
    // at the message to tell them apart.
    if (g.numero <= 0) return {};
    // The date comes from the stored row too, because entry numbers repeat from one date to
    // another.
    return RetiraLancamento(pEmpresa, g.data, g.numero);
}

namespace chave_pista {

namespace {
const QString kSep = QStringLiteral("|@|");
QString n(int v) { return QString::number(v); }
}  // namespace

QString Despesa(int registro) { return QStringLiteral("DESPC") + kSep + n(registro) + kSep; }

// The comparison is exact: any letter other than "F" or "S" gets the VALEF code, while the letter
// itself still goes into the key. "F" with employee 12 gives "FALCX|@|F|@|12|@|".
QString Falta(const QString& letra, int funcionario)
{
    const QString codigo = letra == QLatin1String("F")   ? QStringLiteral("FALCX")
                           : letra == QLatin1String("S") ? QStringLiteral("SOBCX")
                                                         : QStringLiteral("VALEF");
    return codigo + kSep + letra + kSep + n(funcionario) + kSep;
}

QString Falta(const QString& letra, int funcionario, int ordem) { return Falta(letra, funcionario) + n(ordem) + kSep; }

// Two digits is a minimum width, not a limit: 5 gives "CAR05|@|" and 123 gives "CAR123|@|".
QString Cartao(int codigoCartao) { return QStringLiteral("CAR%1").arg(codigoCartao, 2, 10, QLatin1Char('0')) + kSep; }

QString Cartao(int codigoCartao, int numeroLancamento) { return Cartao(codigoCartao) + n(numeroLancamento) + kSep; }

// The account is trimmed so that blanks around it do not yield a different key for the same
// account.
QString ChequePrazo(const QString& conta) { return QStringLiteral("CHPRE") + kSep + conta.trimmed() + kSep; }

QString Afericao(int bomba) { return QStringLiteral("AFERI") + kSep + n(bomba) + kSep; }

QString NotaAbastecimento(int cliente) { return QStringLiteral("NOTAA") + kSep + n(cliente) + kSep; }

QString NotaAbastecimento(int cliente, int produto) { return NotaAbastecimento(cliente) + n(produto) + kSep; }

// Each longer form extends the shorter one: customer 7, product 3, order 2 gives
// "NOTAA|@|7|@|3|@|2|@|". The closing separator keeps prefixes distinct, so the key of customer 1
// is not the start of a key of customer 12.
QString NotaAbastecimento(int cliente, int produto, int ordem) { return NotaAbastecimento(cliente, produto) + n(ordem) + kSep; }

}  // namespace chave_pista
