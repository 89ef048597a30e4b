/*
 * Prints the cash flow of a period: each account's movements with a running balance and, on
 * request, a summary line per account. The user gives an issue date, a period and a financial
 * holder; GeraRelatorio then passes ImprimeFluxoCaixa to the report engine. That method gathers
 * the accounts in an ordered map, reads the movements once, indexes them by account and fills each
 * account's totals while it prints. The summary reads those totals, so it has to come after the
 * movement part. The form can also be driven by a request left in gString, which it runs on
 * activation before closing itself.
 */
#include "cash/emissao_fluxo_caixa.h"

#include "shell/kvt_chamada_caixa_pista.h"
#include "cash/entrada_caixa.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cSaldoFinanceiro.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_requisicoes.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>

#include <set>
#include <stdexcept>
#include <vector>

namespace kvt::cash {

using kvt::Currency;
using kvt::shell::LinhaModelo;
using kvt::shell::RoteiroTexto;
using kvt::shell::CampoDaChamada;
using kvt::shell::NumeroDaChamada;
using kvt::shell::RetiraChamadaCaixaPista;
namespace ui = kvt::ui;

namespace {

// Plays two roles: it is the account assumed for a holder that has no record, and the one taken
// off the list when only the financial accounts are wanted.
const QString kFluxoCaixaGeral = QStringLiteral("111010001");
// These accounts are put on the list whether or not the period moved them. Without movements they
// print no line in the movement part, but they still have a row in the summary.
const char* const kFluxoContasFixas[] = {"111020001", "111040001", "112030002", "112060001", "421030028"};
constexpr int kFluxoLinhasPagina = 76;

// Shows at least one digit before the decimal mark and two after it, so a zero balance prints as a
// figure and not as a blank.
const QString kFluxoValor = QStringLiteral("#####,##0.00");
const QString kFluxoRegra80 = QStringLiteral("+------------------------------------------------------------------------------+");
const QString kFluxoRegraMovimento = QStringLiteral(
    "+----------+------+------+---------------------------------------------------------------------+----------+---------------+-------------+");
// The fields are written over this template by column, counted from 1: the date fills 2 to 11, the
// history text 28 to 95, the document 97 to 106, and the right border stands at 137. Changing a
// width here means changing the column numbers where the lines are printed, and the matching rule
// and headings.
const QString kFluxoLinhaMovimento = QStringLiteral(
    "|          |      |      |                                                                     |          |               |             |");
const QString kFluxoLinhaConta = QStringLiteral(
    "|          |      |      |               -                                                     |          |        SALDO->|             |");
const QString kFluxoRegraResumo = QStringLiteral(
    "+---------------+---------------------------------------------------------------+-------------+-------------+-------------+-------------+");
const QString kFluxoLinhaResumo = QStringLiteral(
    "|               |                                                               |             |             |             |             |");

// One financial movement of the period, as the report lists it.
struct MovimentoFluxo {
    QDate data;
    int numero = 0;
    Currency valor;
    QString documento;
    int historico = 0;
    QString complemento;
    QString debito;
    QString credito;
    // Decides where the history text comes from: 1 reads a cash desk from the complement, 2 an
    // expense's supplier and 5 a customer. Other codes have no source record to look up.
    int lancamento = 0;
    QString dadosInterno;
    int portador = 0;
    QString nomeHistorico;
    std::optional<int> chaveOrigem;   // the source record's key in "Dados Interno"
};

// The key of the source record a movement carries in the second field of "Dados Interno".
std::optional<int> ChaveDeOrigemFluxo(const QString& dadosInterno)
{
    return NumeroDaChamada(RetiraCampoTexto(2, dadosInterno));
}

// "?, ?, ..." for n values.
QString MarcadoresFluxo(int n)
{
    QString s;
    for (int i = 0; i < n; ++i) s += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return s;
}

// The name of each code of `codigos`, read from `consulta` (which ends in "IN (") in batches.
std::map<int, QString> NomesPorCodigoFluxo(const QString& consulta, kvt::db::Params prefixo, const std::set<int>& codigos)
{
    // An empty set runs no query at all, which matters because "IN ()" is not valid SQL. Otherwise
    // the codes go in groups of at most 500, which bounds the number of parameters per statement:
    // 1201 codes make three queries of 500, 500 and 201. Each one starts from a fresh copy of
    // prefixo, whose values must match the placeholders that stand before the IN list.
    std::map<int, QString> nomes;
    constexpr int kLote = 500;
    std::vector<int> todos(codigos.begin(), codigos.end());
    for (size_t i = 0; i < todos.size(); i += kLote) {
        kvt::db::Params p = prefixo;
        const size_t fim = std::min(todos.size(), i + kLote);
        for (size_t j = i; j < fim; ++j) p.push_back(todos[j]);
        const auto rs = gConexao->AbreRecordset(consulta + MarcadoresFluxo(int(fim - i)) + QStringLiteral(")"), p);
        for (int r = 0; r < rs.count(); ++r) nomes[rs.at(r, 0).toInt()] = rs.at(r, 1).toString();
    }
    return nomes;
}

// What the history column of a movement line says: the names of the cash desk, customer or
// supplier behind the movement, or of its standard entry on the holder's own account. Every
// lookup that fails falls back on the history name and the complement.
class HistoricosFluxo {
public:
    // Loads every name before the first line is printed, so that texto only searches maps and runs
    // no query per movement. The three small tables are read whole, while customers and suppliers
    // are fetched just for the keys the movements carry.
    HistoricosFluxo(const std::vector<MovimentoFluxo>& movimentos)
    {
        // Maps the integer in column chave to the texts of the columns from 1 onwards, so
        // campos.value(0) is the second column of the SELECT. If a code comes twice, the later row
        // wins.
        auto mapa = [](const QString& sql, int chave) {
            std::map<int, QStringList> m;
            const auto rs = gConexao->AbreRecordset(sql);
            for (int i = 0; i < rs.count(); ++i) {
                QStringList campos;
                for (int c = 1; c < rs.fieldNames().size(); ++c) campos << rs.at(i, c).toString();
                m[rs.at(i, chave).toInt()] = campos;
            }
            return m;
        };
        for (const auto& [codigo, campos] : mapa(QStringLiteral("SELECT Codigo, [Conta Contabil] FROM PortadorFinanceiro"), 0))
            contaPortador_[codigo] = campos.value(0).trimmed();
        for (const auto& [codigo, campos] :
             mapa(QStringLiteral("SELECT [Codigo do Lancamento Financeiro], Nome FROM LancamentoFinanceiro"), 0))
            lancamento_[codigo] = campos.value(0);
        for (const auto& [codigo, campos] : mapa(QStringLiteral("SELECT Codigo, Nome FROM TipoMovimentoCaixa"), 0))
            caixa_[codigo] = campos.value(0);
        // The same key number means a customer for entry 5 and an expense record for entry 2, so
        // the two are kept in separate sets. Movements without a readable key are left out and
        // later print their fallback text.
        std::set<int> clientes, despesas;
        for (const MovimentoFluxo& m : movimentos) {
            const auto& chave = m.chaveOrigem;
            if (!chave) continue;
            if (m.lancamento == 5) clientes.insert(*chave);
            else if (m.lancamento == 2) despesas.insert(*chave);
        }
        cliente_ = NomesPorCodigoFluxo(QStringLiteral("SELECT Codigo, [Razao Social] FROM Cliente WHERE Codigo IN ("), {}, clientes);
        // The key here is the expense's record number, not a supplier code, so the supplier's name
        // is reached through the expense. Its company parameter comes first, ahead of the batch of
        // keys; the customer query has no company filter and passes no prefix.
        fornecedor_ = NomesPorCodigoFluxo(QStringLiteral("SELECT d.Registro, f.Nome FROM Movimento_Despesa_Caixa d"
                                                    " JOIN Fornecedor f ON f.Empresa = d.Empresa AND f.Codigo = d.[Codigo do Fornecedor]"
                                                    " WHERE d.Empresa = ? AND d.Registro IN ("),
                                     {gEmpresa}, despesas);
    }

    // Builds the text for the account being listed, so one movement can read differently under its
    // debit and its credit account. Under the holder's own account it starts with the name of the
    // entry kind; under another account it names the other party.
    QString texto(const QString& conta, const MovimentoFluxo& m) const
    {
        const auto padrao = [&m] { return m.nomeHistorico + u' ' + m.complemento; };
        const auto portador = contaPortador_.find(m.portador);
        // A holder that is not registered is treated as if its account were the general cash
        // account.
        const QString contaDoPortador = portador == contaPortador_.end() ? kFluxoCaixaGeral : portador->second;
        // Reads the complement by position: the fifth character is the cash type and the text from
        // the seventh on is kept, up to 40 characters. "ABCD2 xyz" gives type 2 and "xyz", so with
        // type 2 named "Pista" the result is "PISTA XYZ". The blank test is needed because toInt
        // turns an empty text into 0, which could match a type with code 0.
        const auto nomeCaixa = [&]() -> std::optional<QString> {
            const auto c = caixa_.find(m.complemento.mid(4, 1).toInt());
            if (m.complemento.mid(4, 1).trimmed().isEmpty() || c == caixa_.end()) return std::nullopt;
            return (c->second.trimmed() + u' ' + m.complemento.mid(6, 40)).toUpper();
        };
        if (conta != contaDoPortador) {
            if (m.lancamento == 1) {
                const auto caixa = nomeCaixa();
                return caixa ? QStringLiteral("CAIXA: ") + *caixa : padrao();
            }
            // Chooses the map that belongs to the entry kind. A missing key and a key without a
            // name both end at the map's end iterator, so one test covers them. The name is cut to
            // 36 characters to leave room for the complement in a column of 68.
            const std::map<int, QString>* origem = m.lancamento == 5 ? &cliente_ : m.lancamento == 2 ? &fornecedor_ : nullptr;
            if (!origem) return padrao();
            const auto& chave = m.chaveOrigem;
            const auto nome = chave ? origem->find(*chave) : origem->end();
            if (nome == origem->end()) return padrao();
            return nome->second.left(36).trimmed() + u' ' + m.complemento;
        }
        const auto lancamento = lancamento_.find(m.lancamento);
        if (lancamento == lancamento_.end()) return padrao();
        if (m.lancamento == 1) {
            const auto caixa = nomeCaixa();
            return caixa ? lancamento->second.trimmed() + QStringLiteral(": ") + *caixa : padrao();
        }
        return lancamento->second.trimmed() + QStringLiteral(": ") + m.complemento;
    }

private:
    std::map<int, QString> contaPortador_;
    std::map<int, QString> lancamento_;
    std::map<int, QString> caixa_;
    std::map<int, QString> cliente_;
    std::map<int, QString> fornecedor_;
};

// The running balance after a movement of side "D" or "C": asset, revenue and expense accounts
// (first digit 1, 3, 4) grow by their debits, liability accounts (2) by their credits; other
// accounts keep their balance.
Currency SomaSaldoFluxo(const QString& conta, bool debito, Currency saldo, Currency valor)
{
    // With a balance of 100 and a movement of 30, an account starting with 1 goes to 130 on the
    // debit side and to 70 on the credit side; one starting with 2 goes the opposite way. An empty
    // account number gives a null character, which matches no group and leaves the balance alone.
    const QChar digito = conta.isEmpty() ? QChar() : conta.at(0);
    if (digito == u'1' || digito == u'3' || digito == u'4') return debito ? saldo + valor : saldo - valor;
    if (digito == u'2') return debito ? saldo - valor : saldo + valor;
    return saldo;
}

}  // namespace

EmissaoFluxoCaixa::EmissaoFluxoCaixa(QWidget* parent)
    : RelatorioComDatas(QStringLiteral("EmissaoFluxoCaixa"), QStringLiteral("Emissão do Fluxo do Caixa"), true, parent)
{
    cboPortador = new QComboBox(frm_dados);
    cboPortador->setObjectName(QStringLiteral("cboPortador"));
    const int l = linha(QStringLiteral("&Portador Financeiro"), cboPortador);
    grade()->addWidget(cboPortador, l, 1, 1, 3);
    auto marca = [this](const char* nome, const QString& texto) {
        auto* c = new QCheckBox(texto, frm_dados);
        c->setObjectName(QString::fromLatin1(nome));
        grade()->addWidget(c, proximaLinha(), 1, 1, 3);
        return c;
    };
    // The options are added below the holder in the order they are created here, each on the next
    // free row. The first removes the general cash account, the second adds the summary, and the
    // third keeps only moved accounts that start with 111.
    chkContaFinanceiro = marca("chkContaFinanceiro", QStringLiteral("So&mente contas do Financeiro"));
    chkResumoContas = marca("chkResumoContas", QStringLiteral("Imprimir &resumo das Contas"));
    chkContaDisponivel = marca("chkContaDisponivel", QStringLiteral("So&mente contas de Disponibilidade"));
    CarregaPortadores();

    eventos()
        .activate([this] { Form_Activate(); })
        .unload([this](int& cancel) { Form_Unload(cancel); })
        .gotFocus(msk_data_i, [this] { msk_data_i_GotFocus(); })
        .gotFocus(msk_data_f, [this] { msk_data_f_GotFocus(); })
        .click(cmd_data, [this] { Calendario(msk_data, msk_data_i, cboPortador, QString()); })
        .click(cmd_data_i, [this] { Calendario(msk_data_i, msk_data_f, cboPortador, QString()); })
        .click(cmd_data_f, [this] { Calendario(msk_data_f, cboPortador, cboPortador, QString()); });
    OrdemDoEnter(eventos(), {{msk_data, msk_data_i}, {msk_data_i, msk_data_f}, {msk_data_f, cboPortador},
                             {cboPortador, cmd_visualizar}});
}

// Each item carries its holder code as data, and 0 stands for all holders, which is how the report
// later tells whether to filter. The list ends with nothing selected, so ValidaCampos refuses a
// run until a holder has been picked.
void EmissaoFluxoCaixa::CarregaPortadores()
{
    cboPortador->clear();
    cboPortador->addItem(QStringLiteral("Todos os Portadores"), 0);
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM PortadorFinanceiro ORDER BY Nome"));
    for (int i = 0; i < rs.count(); ++i) cboPortador->addItem(rs.at(i, 1).toString(), rs.at(i, 0).toInt());
    cboPortador->setCurrentIndex(-1);
}

void EmissaoFluxoCaixa::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura);
    // Defaults are filled only while the issue date is not valid, so coming back from the preview
    // keeps what the user typed. With gDataDef on the 10th, the issue date is the 10th and both
    // ends of the period are the 9th.
    if (!dataEmissao().isValid()) {
        msk_data->setText(Format(gDataDef, QStringLiteral("dd/mm/yyyy")));
        msk_data_i->setText(Format(gDataDef.addDays(-1), QStringLiteral("dd/mm/yyyy")));
        msk_data_f->setText(msk_data_i->text());
        msk_data_i->setFocus();
    }
    // The request is recognised by its first field. Anything else in gString is left untouched for
    // whoever it is meant for.
    if (RetiraGString(1) == QLatin1String("Financeiro")) ExecutaChamada();
}

// Runs a request without the user: field 2 chooses preview or print, field 3 is the single day
// used for both ends of the period, and field 4 is the holder's code. It goes through the same
// button handlers as a manual run, and the form closes afterwards.
void EmissaoFluxoCaixa::ExecutaChamada()
{
    // Taken once: later activations (the return from the preview) do not run it again.
    const QString chamada = gString;
    gString.clear();
    // A date that is no date leaves the range empty, so the run refuses it with its own message.
    const QDate data = LeData(CampoDaChamada(chamada, 3));
    msk_data_i->setText(data.isValid() ? Format(data, QStringLiteral("dd/mm/yyyy")) : QString());
    msk_data_f->setText(msk_data_i->text());
    const auto portador = NumeroDaChamada(CampoDaChamada(chamada, 4));
    // A missing code, or one that is not in the list, leaves nothing selected, because findData
    // returns -1 when it finds no match.
    cboPortador->setCurrentIndex(portador ? cboPortador->findData(*portador) : -1);
    // Any text other than "Visualizar" is taken as a request to print.
    if (CampoDaChamada(chamada, 2) == QLatin1String("Visualizar")) cmd_visualizar_Click();
    else cmd_imprimir_Click();
    fecha();
}

void EmissaoFluxoCaixa::fecha() { eventos().unloadMe(); }

void EmissaoFluxoCaixa::Form_Unload(int& cancel)
{
    TelaRelatorio::Form_Unload(cancel);
    // The flag lets GravaRetornoFim run once even if unloading is signalled again.
    if (fechada_) return;
    fechada_ = true;
    GravaRetornoFim();
}

// Selects the five characters of day and month in dd/mm/yyyy, so typing replaces them and keeps
// the year.
void EmissaoFluxoCaixa::msk_data_i_GotFocus() { msk_data_i->setSelection(0, 5); }
void EmissaoFluxoCaixa::msk_data_f_GotFocus() { msk_data_f->setSelection(0, 5); }

bool EmissaoFluxoCaixa::ValidaCampos()
{
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior que a data inicial."))) return false;
    if (cboPortador->currentIndex() < 0) return Recusa(cboPortador, QStringLiteral("Selecione o portador financeiro."));
    return true;
}

// Hands the printing over as a callback; its result tells whether there is anything to issue.
bool EmissaoFluxoCaixa::GeraRelatorio(bool imprimir)
{
    return EmiteRoteiro(imprimir, QStringLiteral("Relatório do Fluxo de Caixa"),
                        [this](RoteiroTexto& r) { return ImprimeFluxoCaixa(r); });
}

// Returns false when a main query fails or no listed account has a movement, and throws when the
// previous balances cannot be read. All the data is gathered before the first page is opened, so
// these early exits leave no half-printed report.
bool EmissaoFluxoCaixa::ImprimeFluxoCaixa(RoteiroTexto& r)
{
    FocoAoFim(cmd_sair);
    const int portador = cboPortador->currentData().toInt();
    const QDate inicio = dataInicial();
    const QDate fim = dataFinal();
    const QString filtroPeriodo = QStringLiteral(" WHERE Empresa = ? AND Data >= ? AND Data <= ?");
    const kvt::db::Params periodo{gEmpresa, inicio, fim};

    // The working list: the accounts the period's movements debit (of the holder chosen) and
    // credit (of any holder), then the fixed accounts.
    std::map<QString, Conta> contas;
    const bool disponivel = chkContaDisponivel->isChecked();
    // Refuses empty account numbers, and the grouping in the summary relies on that when it reads
    // each number's first character. A repeated account leaves the existing entry as it is. With
    // the availability option on, accounts outside 111 stop here.
    const auto acrescenta = [&](const QString& conta) {
        if (conta.isEmpty() || (disponivel && !conta.startsWith(QStringLiteral("111")))) return;
        contas.try_emplace(conta);
    };
    // The holder goes last in the list, matching the condition appended to the end of the WHERE
    // clause below.
    kvt::db::Params doPortador = periodo;
    if (portador != 0) doPortador.push_back(portador);
    // The credits of any holder: with a holder chosen, the period's own list of them.
    if (portador != 0) {
        // An account found only through another holder's credits joins the list without movements,
        // so it prints no movement line and shows up in the summary alone.
        const auto creditos =
            gConexao->AbreRecordset(QStringLiteral("SELECT DISTINCT [Numero da Conta Credito] FROM MovimentoFinanceiro") + filtroPeriodo, periodo);
        if (creditos.failed()) return false;
        for (int i = 0; i < creditos.count(); ++i) acrescenta(creditos.at(i, 0).toString().trimmed());
    }

    // The period's movements in one query, each listed under its debit and its credit account.
    // Those of a history no longer registered are not listed, but their accounts are.
    QString sql = QStringLiteral(
        "SELECT m.Data, m.[Numero do Movimento], m.Valor, m.[Numero do Documento], m.[Codigo do Historico], m.Complemento,"
        " m.[Numero da Conta Debito], m.[Numero da Conta Credito], m.[Codigo do Lancamento Financeiro], m.[Dados Interno],"
        " m.[Codigo do Portador], h.Nome, h.Codigo FROM MovimentoFinanceiro m LEFT JOIN HistoricoPadrao h"
        " ON h.Codigo = m.[Codigo do Historico] WHERE m.Empresa = ? AND m.Data >= ? AND m.Data <= ?");
    if (portador != 0) sql += QStringLiteral(" AND m.[Codigo do Portador] = ?");
    sql += QStringLiteral(" ORDER BY m.Data, m.[Numero do Movimento]");
    const auto rs = gConexao->AbreRecordset(sql, doPortador);
    if (rs.failed()) return false;
    std::vector<MovimentoFluxo> movimentos;
    movimentos.reserve(size_t(rs.count()));
    for (int i = 0; i < rs.count(); ++i) {
        const QString debito = rs.at(i, 6).toString().trimmed();
        const QString credito = rs.at(i, 7).toString().trimmed();
        acrescenta(debito);
        if (portador == 0) acrescenta(credito);
        // The join found no history entry. The accounts were added just before this test, so they
        // stay listed, but the movement enters neither the lines nor the totals.
        if (rs.at(i, 12).isNull()) continue;
        MovimentoFluxo& m = movimentos.emplace_back();
        m.data = rs.at(i, 0).toDate();
        m.numero = rs.at(i, 1).toInt();
        m.valor = rs.at(i, 2).toCurrency();
        m.documento = rs.at(i, 3).toString();
        m.historico = rs.at(i, 4).toInt();
        m.complemento = rs.at(i, 5).toString();
        m.debito = debito;
        m.credito = credito;
        m.lancamento = rs.at(i, 8).toInt();
        m.dadosInterno = rs.at(i, 9).toString();
        m.chaveOrigem = ChaveDeOrigemFluxo(m.dadosInterno);
        m.portador = rs.at(i, 10).toInt();
        m.nomeHistorico = rs.at(i, 11).toString();
    }
    // The fixed accounts are inserted directly, without passing through acrescenta, so the
    // availability option does not keep them out. The removal comes after every insertion, or the
    // general cash account could be put back.
    for (const char* conta : kFluxoContasFixas) contas.try_emplace(QString::fromLatin1(conta));
    if (chkContaFinanceiro->isChecked()) contas.erase(kFluxoCaixaGeral);

    const auto nomes = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Plano_Conta WHERE Empresa = ?"), {gEmpresa});
    // Only names of accounts already on the list are kept. An account missing from the chart of
    // accounts prints with a blank name.
    for (int i = 0; i < nomes.count(); ++i) {
        const auto c = contas.find(nomes.at(i, 0).toString().trimmed());
        if (c != contas.end()) c->second.nome = nomes.at(i, 1).toString();
    }
    cSaldoFinanceiro saldos;
    bool semSaldos = false;
    const auto anteriores = saldos.BuscaSaldosAnteriores(gEmpresa, portador, inicio, &semSaldos);
    // Balances that could not be read are told, never printed as zero.
    if (semSaldos) throw std::runtime_error("Não foi possível ler os saldos anteriores das contas.");

    // Each listed account's movements, found by the account (the listing's order is the accounts').
    QHash<QString, std::vector<size_t>> daConta;
    for (size_t i = 0; i < movimentos.size(); ++i) {
        const MovimentoFluxo& m = movimentos[i];
        if (contas.count(m.debito)) daConta[m.debito].push_back(i);
        // A movement that debits and credits the same account is indexed once, because the
        // printing loop tries both sides of each indexed movement. A second index entry would
        // print it four times instead of twice and count it double in the balance. Positions are
        // stored in query order, which keeps each account's lines sorted by date and number.
        if (m.credito != m.debito && contas.count(m.credito)) daConta[m.credito].push_back(i);
    }
    const HistoricosFluxo historicos(movimentos);

    bool resumo = false;
    QString ultimaConta;
    const QString portadorTexto = cboPortador->currentText();
    auto cabecalhoResumo = [&](bool comFonte) {
        if (comFonte) {
            r.fonte(QStringLiteral("Sans Serif 17cpi"));
            r.negrito(false);
        }
        r.imprime(kFluxoRegraResumo);
        r.imprime(QStringLiteral(
            "|   NUMERO      | NOME DA CONTA                                                 |    SALDO    |  TOTAL DAS  |  TOTAL DAS  |    SALDO    |"));
        r.imprime(QStringLiteral(
            "|  DA  CONTA    |                                                               |   ANTERIOR  |  ENTRADAS   |   SAIDAS    |    ATUAL    |"));
        r.imprime(kFluxoRegraResumo);
    };
    auto cabecalho = [&] {
        // Forgetting the last account makes the account line print again after a page break, this
        // time with the balance carried so far.
        ultimaConta.clear();
        r.cabecalho(kFluxoRegra80);
        r.cabecalho(LinhaModelo(QStringLiteral("|                                                                  Página, ___ |"))
                        .escreve(3, gNomeEmpresa, 40)
                        .escreve(76, Format(r.pagina(), QStringLiteral("000"))));
        r.cabecalho(LinhaModelo(QStringLiteral("| FLUXO DO CAIXA                                                  , __/__/____ |"))
                        .direita(66, gCidadeEmpresa.trimmed())
                        .escreve(69, Format(dataEmissao(), QStringLiteral("dd/mm/yyyy"))));
        r.cabecalho(LinhaModelo(QStringLiteral("| Referente a.: __/__/____ a __/__/____                                        |"))
                        .escreve(17, Format(inicio, QStringLiteral("dd/mm/yyyy")))
                        .escreve(30, Format(fim, QStringLiteral("dd/mm/yyyy"))));
        r.cabecalho(LinhaModelo(QStringLiteral("| Portador Financeiro:                                                         |"))
                        .escreve(24, portadorTexto, 40));
        const QDateTime agora = kvt::clock::now();
        r.cabecalho(LinhaModelo(QStringLiteral("| IMPRESSO EM.....: __/__/____ AS __:__:__ POR.:                               |"))
                        .escreve(21, Format(agora.date(), QStringLiteral("dd/mm/yyyy")))
                        .escreve(35, agora.time().toString(QStringLiteral("HH:mm:ss")))
                        .escreve(50, gNomeUsuario, 29));
        r.fonte(QStringLiteral("Sans Serif 17cpi"));
        r.negrito(false);
        // The same routine heads both parts of the report. Once resumo is set, a new page gets the
        // summary's column titles; the font has already been set above, hence the false.
        if (resumo) {
            cabecalhoResumo(false);
            return;
        }
        r.cabecalho(kFluxoRegraMovimento);
        r.cabecalho(QStringLiteral(
            "| DATA  DO | NUM. | COD. | COMPLEMENTO DO HISTORICO                                            |NUMERO  DO|   VALOR    ENT|    SALDO    |"));
        r.cabecalho(QStringLiteral(
            "| MOVIMENTO| MOV. | HIST |                                                                     | DOCUMENTO|            SAI|             |"));
    };

    // The movement part, account by account. A line's date and history code repeat from line to
    // line: each text is formatted once.
    Currency totalDebito, totalCredito;
    QDate dataFormatada;
    QString textoData;
    QHash<int, QString> textosHistorico;
    const auto textoHistorico = [&textosHistorico](int codigo) -> const QString& {
        auto t = textosHistorico.find(codigo);
        if (t == textosHistorico.end()) t = textosHistorico.insert(codigo, Format(codigo, QStringLiteral("####")));
        return *t;
    };
    // Goes through the accounts by reference, because the balances and totals stored here are what
    // the summary prints later. The map's order makes the accounts come out sorted by number.
    for (auto& [numero, conta] : contas) {
        const auto anterior = anteriores.find(numero);
        conta.saldoInicial = anterior == anteriores.end() ? Currency() : anterior->second;
        // Set before the jump below, so an account without movements ends with the balance it
        // began with.
        conta.saldoFinal = conta.saldoInicial;
        const auto lista = daConta.constFind(numero);
        if (lista == daConta.cend()) continue;
        Currency saldo = conta.saldoInicial;
        for (size_t i : *lista) {
            const MovimentoFluxo& m = movimentos[i];
            // The first page is opened by the first movement that is really printed. Until then
            // pagina() stays at 0, which is how the end of the loop recognises an empty report.
            if (r.pagina() == 0) {
                r.abre();
                r.iniciaPagina();
                cabecalho();
            }
            if (r.linhas() > kFluxoLinhasPagina) r.quebraPaginaAlem(kFluxoLinhasPagina, kFluxoRegraMovimento, 28, cabecalho);
            // The debit side is tried first, and a side belonging to another account is skipped.
            // When both accounts of a movement of 50 are listed, it prints once under each and
            // adds 50 to both general totals; when one of them is not listed, only one total
            // grows, so the two need not agree.
            for (const bool debito : {true, false}) {
                if ((debito ? m.debito : m.credito) != numero) continue;
                if (ultimaConta != numero) {
                    r.imprime(kFluxoRegraMovimento);
                    r.imprime(LinhaModelo(kFluxoLinhaConta)
                                  .escreve(28, FormataPlanoConta(numero), 13)
                                  .escreve(44, conta.nome, 40)
                                  .direita(136, Format(saldo, kFluxoValor)));
                    ultimaConta = numero;
                }
                // The balance moves before the line is printed, so the last column shows the
                // balance after the movement, while the account line above it shows the balance
                // before.
                saldo = SomaSaldoFluxo(numero, debito, saldo, m.valor);
                conta.saldoFinal = saldo;
                (debito ? conta.totalDebito : conta.totalCredito) += m.valor;
                (debito ? totalDebito : totalCredito) += m.valor;
                // The null test forces the first formatting even if the first movement has an
                // invalid date, which would compare equal to the initial value.
                if (m.data != dataFormatada || textoData.isNull()) {
                    dataFormatada = m.data;
                    textoData = Format(m.data, QStringLiteral("dd/mm/yyyy"));
                }
                r.imprime(LinhaModelo(kFluxoLinhaMovimento)
                              .escreve(2, textoData)
                              .direita(17, Format(m.numero, QStringLiteral("####0")))
                              .direita(24, textoHistorico(m.historico))
                              .escreve(28, historicos.texto(numero, m), 68)
                              .escreve(97, m.documento, 10)
                              .direita(119, Format(m.valor, kFluxoValor))
                              .escreve(121, debito ? QStringLiteral("E") : QStringLiteral("S"))
                              .direita(136, Format(saldo, kFluxoValor)));
            }
        }
    }
    // Nothing was printed, so there are no totals to close and no summary, even if the summary was
    // asked for.
    if (r.pagina() == 0) return false;

    r.cabecalho(QStringLiteral(
        "+----------+------+------+--------------------------+--------------+-----------------------+---+----------+---------------+-------------+"));
    r.cabecalho(LinhaModelo(QStringLiteral(
                    "|                                   TOTAL DO DEBITO |              |      TOTAL DO CREDITO |              |                             |"))
                    .direita(66, Format(totalDebito, kFluxoValor))
                    .direita(105, Format(totalCredito, kFluxoValor)));
    r.cabecalho(kvt::shell::ComBanner(
        QStringLiteral(
            "+---------------------------------------------------+--------------+-----------------------+--------------+-----------------------------+"),
        5));
    r.fonte(QStringLiteral("Draft 10cpi"));
    r.cabecalho(QString(11, u' '));
    // Changes what the page heading prints from here on. The heading routine holds this variable
    // by reference, so page breaks inside the summary pick up the change.
    resumo = true;

    if (chkResumoContas->isChecked()) {
        // The footer above switched the font to 10cpi, so the titles restore the condensed one
        // that the 137-column rows were laid out for.
        cabecalhoResumo(true);
        Currency somaInicial, somaDebito, somaCredito, somaFinal;
        auto linhaSomas = [&](const QString& modelo) {
            return LinhaModelo(modelo)
                .direita(93, Format(somaInicial, kFluxoValor))
                .direita(107, Format(somaDebito, kFluxoValor))
                .direita(121, Format(somaCredito, kFluxoValor))
                .direita(135, Format(somaFinal, kFluxoValor));
        };
        // The first digit of an account number is its group. The accounts come sorted, so those of
        // one group stand together and a change of digit marks a boundary.
        QChar grupo = contas.empty() ? QChar() : contas.begin()->first.at(0);
        for (const auto& [numero, conta] : contas) {
            if (numero.at(0) != grupo) {
                r.imprime(kFluxoRegraResumo);
                r.imprime(linhaSomas(QStringLiteral(
                    "|               |                                                 *** SUB-TOTAL |             |             |             |             |")));
                r.imprime(kFluxoRegraResumo);
                grupo = numero.at(0);
            }
            r.quebraPaginaAlem(kFluxoLinhasPagina, kFluxoRegraResumo, 21, cabecalho);
            r.imprime(LinhaModelo(kFluxoLinhaResumo)
                          .escreve(3, FormataPlanoConta(numero), 13)
                          .escreve(19, conta.nome, 40)
                          .direita(93, Format(conta.saldoInicial, kFluxoValor))
                          .direita(107, Format(conta.totalDebito, kFluxoValor))
                          .direita(121, Format(conta.totalCredito, kFluxoValor))
                          .direita(135, Format(conta.saldoFinal, kFluxoValor)));
            somaInicial += conta.saldoInicial;
            somaDebito += conta.totalDebito;
            somaCredito += conta.totalCredito;
            somaFinal += conta.saldoFinal;
        }
        r.imprime(kFluxoRegraResumo);
        r.imprime(linhaSomas(QStringLiteral(
            "|               |                                                 *** TOTAL     |             |             |             |             |")));
        r.imprime(kvt::shell::ComBanner(kFluxoRegraResumo, 21));
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.cabecalho(QStringLiteral("  "));
    }
    return true;
}

}  // namespace kvt::cash
