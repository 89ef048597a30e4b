// Each move of a cheque between two tables and its reversal (the individual settlement, the payment
// of a returned cheque, its filing as discounted) run at a workstation killed after each statement
// of its transaction: afterwards the cheque is in exactly one of the two tables, the one it came
// from until the move is committed, and a reversal gives the row back as it was. The same moves
// (and the batch settlement) meeting another workstation's change of the cheque: a cheque changed
// since the screen showed it is refused and moves once shown again; a change racing the move
// waits for it, so the cheque and its moved copy agree with one order of the two.

#include "cheques_fixture.h"

#include "cheques/baixa_cheque.h"
#include "cheques/baixa_cheque_devolvido_descontado.h"
#include "cheques/baixa_cheque_individual.h"
#include "cheques/movimento_cheque_devolvido_baixado.h"
#include "platform/db/conexao.h"
#include "records/cBaixaCheque.h"
#include "records/cBaixaChequeDevolvido.h"
#include "records/cBaixaChequeDevolvidoDescontado.h"
#include "records/cMovimentoCheque.h"
#include "records/cMovimentoChequeDevolvido.h"
#include "records/movimenta_registro.h"
#include "support/caixas_filhos.h"
#include "support/portao_filhos.h"

#include <functional>

#include <csignal>

namespace {

using kvt::cheques::ChaveCheque;

// The key is issue date, account and cheque number, and the moves find the cheque by it, except
// the discount reversal, which looks under payment date, bank, agency and a six-digit number. A
// change here must be carried over to the literal "000101" used in those two lookups.
const ChaveCheque kChave{QDate(2024, 6, 10), QStringLiteral("12345"), QStringLiteral("101")};
// Serves as settlement date, payment date and discount date alike. The discount reversal searches
// by it, so the date the filing writes and the date searched for have to stay the same value.
const QDate kPagamento(2024, 6, 14);

// A fresh returned cheque, not yet stored; `prepara` inserts it as the starting point of the
// payment and discount moves.
cMovimentoChequeDevolvido devolvido()
{
    cMovimentoChequeDevolvido d;
    d.Empresa = 1;
    d.DataDigitacao = QDate(2024, 6, 13);
    d.DataEmissao = kChave.emissao;
    d.CodigoBanco = 237;
    d.NumeroConta = kChave.conta;
    d.NumeroCheque = kChave.cheque;
    d.Periodo = QStringLiteral("2");
    d.TipoMovimento = QStringLiteral("1");
    // The payments below hand over this same 150.25, so the cheque is paid for exactly its amount.
    d.Valor = *kvt::Currency::parse(QStringLiteral("150.25"));
    d.DataVencimento = QDate(2024, 6, 20);
    d.Emitente = QStringLiteral("JOAO DA SILVA");
    d.OrdemDigitacao = 1;
    // Bank 237 followed by agency 0450: the discount reversal looks the filing up by these two
    // parts, so they must agree with this text and with `CodigoBanco`.
    d.BancoAgencia = QStringLiteral("2370450");
    d.DataDevolucao = QDate(2024, 6, 12);
    d.MotivoDevolucao = QStringLiteral("SEM FUNDOS");
    d.Situacao = 1;
    d.CPFCNPJ = QStringLiteral("52998224725");
    return d;
}

// The moves, each as its screen runs it: one transaction, committed when the move was done.
bool executa(const QString& movimento)
{
    using kvt::cheques::ResultadoMovimento;
    // The two individual moves return before `t` exists, so they run in a transaction of their
    // own, not nested in the one opened for the other four.
    if (movimento == u"baixa") return kvt::cheques::BaixaChequeIndividual(1, kChave, kPagamento, 2) == ResultadoMovimento::Feito;
    if (movimento == u"estorno_baixa") return kvt::cheques::EstornaBaixaChequeIndividual(1, kChave) == ResultadoMovimento::Feito;
    // Shared by the four moves on returned cheques, which leave the commit to their caller. It is
    // confirmed only at the end, and only when the move reports success.
    kvt::db::Transacao t(*gConexao);
    QString falha;
    bool feito = false;
    if (movimento == u"pagamento") {
        cMovimentoChequeDevolvido d;
        // The lookup comes first and short-circuits: with no such cheque the move is not called
        // and `feito` stays false.
        feito = d.LocalizarCodigo(1, kChave.emissao, kChave.conta, kChave.cheque) &&
                kvt::cheques::LiquidaChequeDevolvido(
                    d, {QStringLiteral("ANA CAIXA"), kPagamento, *kvt::Currency::parse(QStringLiteral("150.25")), {}, {}}, &falha);
    } else if (movimento == u"estorno_pagamento") {
        cBaixaChequeDevolvido b;
        feito = b.LocalizarCodigo(1, kChave.emissao, kChave.conta, kChave.cheque) && kvt::cheques::EstornaChequeDevolvido(b, &falha);
    } else if (movimento == u"desconto") {
        cBaixaChequeDevolvido b;
        if (b.LocalizarCodigo(1, kChave.emissao, kChave.conta, kChave.cheque)) {
            // The filed row starts as a copy of the paid one; only the employee and the payment
            // date are set on top, and both rows go to the move.
            Baixa_Cheque_Devolvido_Descontado x = Baixa_Cheque_Devolvido_Descontado::DoBaixado(b);
            x.NomeFuncionario = QStringLiteral("CARLOS FRENTISTA");
            x.DataPagamento = kPagamento;
            feito = kvt::cheques::DescontaChequeDevolvido(b, x) == kvt::records::Movimentacao::Feita;
        }
    } else if (movimento == u"estorno_desconto") {
        Baixa_Cheque_Devolvido_Descontado x;
        // Filed under the cheque number of six digits.
        feito = x.LocalizarCodigo(1, kPagamento, 237, QStringLiteral("0450"), QStringLiteral("000101")) &&
                kvt::cheques::EstornaDescontoChequeDevolvido(x) == kvt::records::Movimentacao::Feita;
    }
    // When `feito` is false, `Confirma` is not reached, so a half-done move is not committed.
    return feito && t.Confirma();
}

// The workstation stops dead after the n-th statement of a transaction.
int gCortes = 0;
// Counts down the statements run inside a transaction; those outside leave the count alone. With
// `gCortes` at 3, the third such statement brings it to 0 and kills the process. SIGKILL cannot be
// caught, so no destructor or rollback of the program runs and the database alone has to undo the
// work.
void morre(bool emTransacao)
{
    if (emTransacao && --gCortes == 0) ::raise(SIGKILL);
}

// Body of the child process: it takes the move and the statement to die after from its
// environment. If the count outlasts the move, it reaches the end and the move must have
// succeeded.
void cortaCheque()
{
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(1);
    gCortes = qEnvironmentVariableIntValue("KVT_CHEQUE_CORTE");
    // Installed only after connecting and entering the till, so that the count starts with the
    // statements of the move itself.
    kvt::db::cConexao::setStatementProbe(morre);
    const bool feito = executa(qEnvironmentVariable("KVT_CHEQUE_MOVIMENTO"));
    // Removed before the child's environment is torn down, so later statements cannot set off the
    // cut.
    kvt::db::cConexao::setStatementProbe(nullptr);
    EXPECT_TRUE(feito);
}

// Puts one cheque in the table a given move starts from and reads whole tables back for
// comparison. The counts and texts ignore the company and the row order, which works because
// `prepara` leaves a single cheque in the five tables.
class ChequesCortados : public kvt::test::ChequesTest {
protected:
    // The child must open this very database: known by name on PostgreSQL, otherwise by its file.
    // It is handed over in KVT_BANCO_FILHO.
    QString banco() const { return kvt::test::onPostgres() ? db.settings().database : db.settings().file; }
    int conta(const char* tabela)
    {
        return db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabela)).toInt();
    }
    // Every column of the table's rows, one text per row.
    QStringList linhas(const char* tabela)
    {
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(tabela));
        QStringList out;
        for (int r = 0; r < rs.count(); ++r) {
            QStringList campos;
            for (int c = 0; c < rs.fieldNames().size(); ++c) campos << rs.at(r, c).toString();
            out << campos.join(u'|');
        }
        return out;
    }
    // The cheque in the table the moves before `movimento` left it in.
    void prepara(const QString& movimento)
    {
        // Emptied each time, as `prepara` runs again for each move and each cut; a row left by an
        // earlier run would spoil the counts and collide with the key.
        for (const char* t : {"Movimento_Cheque", "Baixa_Cheque", "Movimento_Cheque_Devolvido", "Baixa_Cheque_Devolvido",
                              "Baixa_Cheque_Devolvido_Descontado"})
            db->ExecutaSQL(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        // The suffix takes in the batch names too: "baixa", "estorno_baixa", "lote_baixa" and
        // "lote_estorno_baixa" start from a pending cheque, the rest from a returned one.
        if (movimento.endsWith(u"baixa")) {
            cMovimentoCheque c;
            c.Empresa = 1;
            c.DataEmissao = kChave.emissao;
            c.NumeroConta = kChave.conta;
            c.NumeroCheque = kChave.cheque;
            c.Periodo = QStringLiteral("1");
            c.TipoMovimento = QStringLiteral("1");
            c.Valor = kvt::Currency(80);
            // The batch moves select due dates from 14/06 to 14/06, so this date has to match
            // theirs for the cheque to fall in the range.
            c.DataVencimento = QDate(2024, 6, 14);
            c.Emitente = QStringLiteral("JOSE");
            c.NumeroIlha = 1;
            ASSERT_TRUE(c.Incluir());
            // Holds for the batch reversal as well, whose cheque is settled here by the individual
            // move.
            if (movimento.endsWith(u"estorno_baixa")) {
                ASSERT_TRUE(executa(QStringLiteral("baixa")));
            }
            return;
        }
        ASSERT_TRUE(devolvido().Incluir());
        // Builds up the earlier stages: "pagamento" stops at the returned cheque,
        // "estorno_pagamento" and "desconto" need it paid, and "estorno_desconto" needs it paid
        // and then filed as discounted.
        if (movimento != u"pagamento") {
            ASSERT_TRUE(executa(QStringLiteral("pagamento")));
        }
        if (movimento == u"estorno_desconto") {
            ASSERT_TRUE(executa(QStringLiteral("desconto")));
        }
    }
};

// `nome` is the text that `prepara`, `executa` and `moveMostrado` branch on; `de` and `para` are
// the tables the cheque leaves and enters. `executa` returns false for a name it does not know,
// while `moveMostrado` treats whatever is left over as the discount reversal.
struct Movimento {
    const char* nome;
    const char* de;
    const char* para;
};

const Movimento kMovimentos[] = {
    {"baixa", "Movimento_Cheque", "Baixa_Cheque"},
    {"estorno_baixa", "Baixa_Cheque", "Movimento_Cheque"},
    {"pagamento", "Movimento_Cheque_Devolvido", "Baixa_Cheque_Devolvido"},
    {"estorno_pagamento", "Baixa_Cheque_Devolvido", "Movimento_Cheque_Devolvido"},
    {"desconto", "Baixa_Cheque_Devolvido", "Baixa_Cheque_Devolvido_Descontado"},
    {"estorno_desconto", "Baixa_Cheque_Devolvido_Descontado", "Baixa_Cheque_Devolvido"},
};

// Runs each move in a child that dies one statement later each time, until one gets through. If a
// move makes three statements in its transaction, children 1 to 3 die and the fourth completes.
TEST_F(ChequesCortados, AMoveKilledAtEachStatementLeavesTheChequeInOneTable)
{
    for (const Movimento& m : kMovimentos) {
        const QString nome = QString::fromLatin1(m.nome);
        prepara(nome);
        // Taken once and compared after each death, so `prepara` has to produce the same row every
        // time.
        const QStringList origem = linhas(m.de);
        ASSERT_EQ(origem.size(), 1) << m.nome;
        int mortes = 0;
        // The limit only guards against a move that never finishes; the loop is meant to end at
        // the `break` of the first surviving child.
        for (int comando = 1; comando < 40; ++comando) {
            SCOPED_TRACE(std::string(m.nome) + " killed after statement " + std::to_string(comando));
            prepara(nome);
            auto p = kvt::test::forkTill(cortaCheque, {{QStringLiteral("KVT_CAIXA_FILHO"), QStringLiteral("1")},
                                                       {QStringLiteral("KVT_BANCO_FILHO"), banco()},
                                                       {QStringLiteral("KVT_CHEQUE_MOVIMENTO"), nome},
                                                       {QStringLiteral("KVT_CHEQUE_CORTE"), QString::number(comando)}});
            ASSERT_TRUE(p->waitForFinished(120000));
            // Death by a signal is reported as a crash, whereas a failed expectation in the child
            // ends it normally with a nonzero code, which the exit code check catches.
            const bool morto = p->exitStatus() == QProcess::CrashExit;
            // Checked after deaths and after the completed run: 0 would be a lost cheque, 2 a
            // duplicated one.
            EXPECT_EQ(conta(m.de) + conta(m.para), 1) << "in one table";
            if (morto) {
                ++mortes;
                EXPECT_EQ(linhas(m.de), origem) << "untouched until the move is committed";
                continue;
            }
            EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
            EXPECT_EQ(conta(m.para), 1);
            break;
        }
        // Shows that the cuts really happened; with a probe that did not fire, the first child
        // would survive and nothing would have been tested.
        EXPECT_GE(mortes, 2) << m.nome;
    }
}

// A reversal gives back the row the move took, column by column (a paid returned cheque comes
// back with the situation of the paid ones, told elsewhere).
TEST_F(ChequesCortados, EachReversalGivesTheRowBackAsItWas)
{
    for (const char* par : {"baixa", "desconto"}) {
        SCOPED_TRACE(par);
        // Found by name below and then dereferenced, so a name added to the list must be in
        // `kMovimentos` and have its "estorno_" counterpart in `executa`.
        const Movimento* m = nullptr;
        for (const Movimento& x : kMovimentos)
            if (qstrcmp(x.nome, par) == 0) m = &x;
        prepara(QString::fromLatin1(par));
        const QStringList antes = linhas(m->de);
        ASSERT_TRUE(executa(QString::fromLatin1(par)));
        ASSERT_TRUE(executa(QStringLiteral("estorno_") + QString::fromLatin1(par)));
        EXPECT_EQ(linhas(m->de), antes);
        EXPECT_EQ(conta(m->para), 0);
    }
}

// --- Another workstation changing the cheque the move takes ------------------------------------

enum class Desfecho { Feito, Alterado, Outro };

// The overloads bring the four ways the moves report to one scale, so one test can run them all.
// Whatever is neither done nor refused as changed becomes `Outro`.
Desfecho desfecho(kvt::records::Movimentacao m)
{
    return m == kvt::records::Movimentacao::Feita      ? Desfecho::Feito
           : m == kvt::records::Movimentacao::Alterado ? Desfecho::Alterado
                                                       : Desfecho::Outro;
}

// These moves return only success and a text, so a refusal for a changed cheque is recognised by
// comparing the whole text.
Desfecho desfecho(bool feito, const QString& falha)
{
    return feito ? Desfecho::Feito : falha == kvt::records::TextoRegistroAlterado() ? Desfecho::Alterado : Desfecho::Outro;
}

Desfecho desfecho(kvt::cheques::ResultadoMovimento r)
{
    using kvt::cheques::ResultadoMovimento;
    return r == ResultadoMovimento::Feito ? Desfecho::Feito : r == ResultadoMovimento::Alterado ? Desfecho::Alterado : Desfecho::Outro;
}

Desfecho desfecho(const kvt::cheques::ResultadoLote& r)
{
    return r.confirmado ? Desfecho::Feito : r.alterado ? Desfecho::Alterado : Desfecho::Outro;
}

// The moves as their screens run them: the row read as the screen shows it, then (after `entre`,
// the user's pause) moved from the row shown.
Desfecho moveMostrado(const QString& movimento, const std::function<void()>& entre)
{
    const QString vencimento = QStringLiteral("[Data do Vencimento]");
    const QDate dia(2024, 6, 14);
    if (movimento.startsWith(u"lote")) {
        const bool estorno = movimento == u"lote_estorno_baixa";
        // The batch is given no row, only the total the user was shown. Here it is 80; once the
        // other workstation writes 999, the total no longer matches the stored cheques and the
        // batch must be refused.
        const kvt::Currency total =
            gConexao->ExecutaEscalar(QStringLiteral("SELECT SUM(Valor) FROM ") + (estorno ? QStringLiteral("Baixa_Cheque") : QStringLiteral("Movimento_Cheque")))
                .toCurrency();
        entre();
        return desfecho(estorno ? kvt::cheques::EstornaChequesDoPeriodo(1, vencimento, dia, dia, total)
                                : kvt::cheques::BaixaChequesDoPeriodo(1, vencimento, dia, dia, kPagamento, total));
    }
    if (movimento == u"baixa") {
        cMovimentoCheque c;
        if (!c.LocalizarCodigo(1, kChave.emissao, kChave.conta, kChave.cheque)) return Desfecho::Outro;
        entre();
        // Unlike in `executa`, the row read before the pause is passed along, giving the move
        // something to compare with the stored one.
        return desfecho(kvt::cheques::BaixaChequeIndividual(1, kChave, kPagamento, 2, &c));
    }
    if (movimento == u"estorno_baixa") {
        cBaixaCheque b;
        if (!b.LocalizarCodigo(1, kChave.emissao, kChave.conta, kChave.cheque)) return Desfecho::Outro;
        entre();
        return desfecho(kvt::cheques::EstornaBaixaChequeIndividual(1, kChave, &b));
    }
    QString falha;
    if (movimento == u"pagamento") {
        cMovimentoChequeDevolvido d;
        if (!d.LocalizarCodigo(1, kChave.emissao, kChave.conta, kChave.cheque)) return Desfecho::Outro;
        entre();
        const bool feito = kvt::cheques::LiquidaChequeDevolvido(
            d, {QStringLiteral("ANA CAIXA"), kPagamento, *kvt::Currency::parse(QStringLiteral("150.25")), {}, {}}, &falha);
        return desfecho(feito, falha);
    }
    if (movimento == u"estorno_pagamento") {
        cBaixaChequeDevolvido b;
        if (!b.LocalizarCodigo(1, kChave.emissao, kChave.conta, kChave.cheque)) return Desfecho::Outro;
        entre();
        const bool feito = kvt::cheques::EstornaChequeDevolvido(b, &falha);
        return desfecho(feito, falha);
    }
    if (movimento == u"desconto") {
        cBaixaChequeDevolvido b;
        if (!b.LocalizarCodigo(1, kChave.emissao, kChave.conta, kChave.cheque)) return Desfecho::Outro;
        entre();
        // Built after the pause but from the `b` read before it; reading the cheque again here
        // would hide the other workstation's change.
        Baixa_Cheque_Devolvido_Descontado x = Baixa_Cheque_Devolvido_Descontado::DoBaixado(b);
        x.NomeFuncionario = QStringLiteral("CARLOS FRENTISTA");
        x.DataPagamento = kPagamento;
        return desfecho(kvt::cheques::DescontaChequeDevolvido(b, x));
    }
    Baixa_Cheque_Devolvido_Descontado x;
    if (!x.LocalizarCodigo(1, kPagamento, 237, QStringLiteral("0450"), QStringLiteral("000101"))) return Desfecho::Outro;
    entre();
    return desfecho(kvt::cheques::EstornaDescontoChequeDevolvido(x));
}

// The six moves above plus the two batch ones, which `executa` has no branch for and which
// therefore run only through `moveMostrado`.
const Movimento kMovimentosMostrados[] = {
    {"baixa", "Movimento_Cheque", "Baixa_Cheque"},
    {"estorno_baixa", "Baixa_Cheque", "Movimento_Cheque"},
    {"lote_baixa", "Movimento_Cheque", "Baixa_Cheque"},
    {"lote_estorno_baixa", "Baixa_Cheque", "Movimento_Cheque"},
    {"pagamento", "Movimento_Cheque_Devolvido", "Baixa_Cheque_Devolvido"},
    {"estorno_pagamento", "Baixa_Cheque_Devolvido", "Movimento_Cheque_Devolvido"},
    {"desconto", "Baixa_Cheque_Devolvido", "Baixa_Cheque_Devolvido_Descontado"},
    {"estorno_desconto", "Baixa_Cheque_Devolvido_Descontado", "Baixa_Cheque_Devolvido"},
};

// The other workstation's change: the cheque's amount, in a statement of its own.
QString mudaValor(const char* tabela) { return QStringLiteral("UPDATE %1 SET Valor = 999 WHERE Empresa = 1").arg(QString::fromLatin1(tabela)); }

// Adds a view of the amounts alone, the one column the other workstation changes, so 999 tells the
// changed cheque from the one prepared.
class ChequesConcorrentes : public ChequesCortados {
protected:
    // The amounts of the table's rows.
    QStringList valores(const char* tabela)
    {
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT Valor FROM ") + QString::fromLatin1(tabela));
        QStringList out;
        for (int r = 0; r < rs.count(); ++r) out << rs.at(r, 0).toCurrency().toPlainString();
        return out;
    }
};

TEST_F(ChequesConcorrentes, AChequeChangedElsewhereSinceItWasShownIsRefusedAndMovesOnceShownAgain)
{
    const auto outra = db.another();
    for (const Movimento& m : kMovimentosMostrados) {
        SCOPED_TRACE(m.nome);
        const QString nome = QString::fromLatin1(m.nome);
        prepara(nome);
        // Compared again after the refusal, to show that no copy was left in the destination.
        const QStringList para = linhas(m.para);
        // The change slips in between the reading and the move; the expected 1 proves that it
        // really reached the cheque.
        EXPECT_EQ(moveMostrado(nome, [&] { EXPECT_EQ(outra->ExecutaSQL(mudaValor(m.de)), 1); }), Desfecho::Alterado);
        EXPECT_EQ(valores(m.de), QStringList{QStringLiteral("999")}) << "the changed cheque stays where it was";
        EXPECT_EQ(linhas(m.para), para);
        // No `prepara` in between: this call reads the row anew, so 999 is now the amount shown. A
        // payment still hands over 150.25, yet the cheque keeps its own 999.
        EXPECT_EQ(moveMostrado(nome, [] {}), Desfecho::Feito);
        EXPECT_EQ(conta(m.de), 0);
        EXPECT_EQ(valores(m.para), QStringList{QStringLiteral("999")}) << "the stored cheque moved";
    }
}

// The moving workstation, held just after its transaction's first statement (the cheque read
// under lock) until the other workstation's change waits for it.
void moveSegurado()
{
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(1);
    // The probe is set in the pause, after the row or total was read, so the first statement it
    // meets belongs to the move and not to the reading.
    const Desfecho d = moveMostrado(qEnvironmentVariable("KVT_CHEQUE_MOVIMENTO"),
                                    [] { kvt::db::cConexao::setStatementProbe(kvt::test::seguraNoPrimeiroComando); });
    kvt::db::cConexao::setStatementProbe(nullptr);
    // Without a real hold the two workstations might simply have run one after the other and
    // proved nothing.
    EXPECT_TRUE(kvt::test::seguradoNoPrimeiroComando());
    EXPECT_EQ(d, Desfecho::Feito) << "the change waits for the move it meets";
}

TEST_F(ChequesConcorrentes, AChangeMeetingTheMoveWaitsForItAndTheCopyAgreesWithOneOrder)
{
    const auto outra = db.another();
    for (const Movimento& m : kMovimentosMostrados) {
        SCOPED_TRACE(m.nome);
        const QString nome = QString::fromLatin1(m.nome);
        prepara(nome);
        const QStringList antes = valores(m.de);
        // Made anew for each move and before the fork, which passes KVT_PORTAO_FILHOS on to the
        // child.
        kvt::test::PortaoFilhos portao;
        auto p = kvt::test::forkTill(moveSegurado, {{QStringLiteral("KVT_CAIXA_FILHO"), QStringLiteral("1")},
                                                    {QStringLiteral("KVT_BANCO_FILHO"), banco()},
                                                    {QStringLiteral("KVT_CHEQUE_MOVIMENTO"), nome},
                                                    {QStringLiteral("KVT_PORTAO_FILHOS"), qEnvironmentVariable("KVT_PORTAO_FILHOS")}});
        // Starts at -1 so that a change that was never run is not mistaken for one that found 0
        // rows.
        int mudou = -1;
        kvt::test::rodaEnquantoSegurado([&] { mudou = outra->ExecutaSQL(mudaValor(m.de)); });
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
        // The move first: the change finds nothing left to change and the copy is the cheque shown.
        EXPECT_EQ(mudou, 0);
        EXPECT_EQ(conta(m.de), 0);
        // The copy has the amount from before the race, 80 or 150.25; a 999 here would mean that
        // the change got into the middle of the move.
        EXPECT_EQ(valores(m.para), antes);
    }
}

}  // namespace
