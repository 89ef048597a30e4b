/*
 * Prints one row per day and nozzle from two grids loaded up front, so the row loop runs no query
 * of its own. leLeituras fills a Leituras grid from each pump table, and GeraRelatorio walks the
 * days in the outer loop and the nozzles in the inner one, looking both grids up by number and
 * date. The LMC grid begins one day early because the first day's continuity check starts from the
 * closing before it. From there the closing is carried in memory from day to day. The rest is the
 * form: dates proposed on activation, Enter moving the focus, and an optional nozzle checked
 * against the registry.
 */
#include "fuel/lst_perda_sobra.h"

#include "fuel/lmc_pagina.h"
#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "records/cBomba.h"
#include "records/cConfiguracao.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <map>
#include <set>

namespace kvt::fuel {

using kvt::Currency;
using kvt::shell::DataTexto;
using kvt::shell::LinhaModelo;
using kvt::shell::TeclaEnter;

namespace {

// Bounds the headings and, through ComBanner, the foot of a page. Its plus signs stand where the
// row template in GeraRelatorio has its bars, 80 characters in both, so a column is widened in the
// two together.
const QString kReguaPerdaSobra = QStringLiteral("+----------+----+-----------------+--------------+--------------+--------------+");
// Caps the warnings listed after the table. The error lines inside the table do not count towards
// it.
constexpr int kAvisosPerdaSobra = 30;

// A nozzle's day: its closing (the last row by period and sub-cash), the LMC litres and fuel.
struct DiaBico {
    // Tells a day without rows from one whose closing is really zero; lido() turns the first into
    // null.
    bool existe = false;
    Currency encerrante;
    // Summed over the day's rows, while encerrante and combustivel keep the last row's value.
    // Litres and fuel stay at their defaults when leLeituras runs without vendas.
    Currency vendido;
    QString combustivel;
};

// The nozzles' days of a range, one slot a day and listed nozzle.
class Leituras {
public:
    // Expects ate on or after de, since dias_ becomes an unsigned size below. Both ends count: 1
    // to 3 March gives daysTo 2, plus 1, so three days. posicao_ maps a nozzle number to its
    // column, so a list holding just nozzle 7 needs one column, found through posicao_[7] = 0.
    Leituras(const QDate& de, const QDate& ate, const std::vector<int>& bicos) : de_(de), dias_(int(de.daysTo(ate)) + 1)
    {
        for (size_t i = 0; i < bicos.size(); ++i) {
            if (bicos[i] < 0) continue;
            if (size_t(bicos[i]) >= posicao_.size()) posicao_.resize(size_t(bicos[i]) + 1, -1);
            posicao_[size_t(bicos[i])] = int(i);
        }
        dias_bico_.resize(size_t(dias_) * bicos.size());
        largura_ = int(bicos.size());
    }
    // Null stands for a nozzle that is negative, beyond the table or not listed, and for a date
    // outside the grid. leLeituras relies on it to drop such rows.
    DiaBico* dia(int bico, const QDate& d)
    {
        if (bico < 0 || size_t(bico) >= posicao_.size() || posicao_[size_t(bico)] < 0) return nullptr;
        const qint64 n = de_.daysTo(d);
        if (n < 0 || n >= dias_) return nullptr;
        // The days lie one after another, largura_ slots to a day: with 8 nozzles, the third day
        // (n = 2) and slot 3 give 2 * 8 + 3 = 19.
        return &dias_bico_[size_t(n) * size_t(largura_) + size_t(posicao_[size_t(bico)])];
    }
    // The lookup for printing: dia() hands out a slot even when no row has filled it, and this one
    // answers null for such a slot.
    const DiaBico* lido(int bico, const QDate& d)
    {
        const DiaBico* b = dia(bico, d);
        return b && b->existe ? b : nullptr;
    }

private:
    QDate de_;
    int dias_;
    int largura_ = 0;
    std::vector<int> posicao_;   // by nozzle number: its slot, -1 when not listed
    std::vector<DiaBico> dias_bico_;
};

// The rows of the range in the table's key order (date, period, nozzle, sub-cash): each nozzle's
// rows of a day come in period and sub-cash order, so the last one read is its closing. The
// litres and the fuel only where `vendas` asks for them (the LMC set's).
bool leLeituras(const QString& tabela, const QDate& de, const QDate& ate, int bico, bool vendas, Leituras& l)
{
    // The table name is spliced in because it cannot be a bound parameter; the callers here pass
    // literals. Columns are read by position below, so the two optional ones have to stay last, at
    // 3 and 4.
    QString sql = QStringLiteral("SELECT [Codigo da Bomba], Data, Encerrante") +
                  (vendas ? QStringLiteral(", [Quantidade da Saida], [Tipo de Combustivel]") : QString()) + QStringLiteral(" FROM ") +
                  tabela + QStringLiteral(" WHERE Empresa = ? AND Data >= ? AND Data <= ?");
    kvt::db::Params p{gEmpresa, de, ate};
    if (bico > 0) {
        sql += QStringLiteral(" AND [Codigo da Bomba] = ?");
        p.push_back(bico);
    }
    sql += QStringLiteral(" ORDER BY Empresa, Data, Periodo, [Codigo da Bomba], SubCaixa");
    const auto rs = gConexao->AbreRecordset(sql, p);
    if (rs.failed()) return false;
    // The rows come date by date: each date read once.
    QVariant diaLido;
    QDate data;
    for (int r = 0; r < rs.count(); ++r) {
        const kvt::db::Field campoData = rs.at(r, 1);
        // Without the r == 0 test, a first row whose date field equals the empty diaLido would
        // leave data unset.
        if (r == 0 || campoData.variant() != diaLido) {
            diaLido = campoData.variant();
            data = campoData.toDate();
        }
        DiaBico* d = l.dia(rs.at(r, 0).toInt(), data);
        if (!d) continue;   // a nozzle not listed
        d->existe = true;
        // The closing is overwritten and the litres are added up. Two shifts closing at 1,000 and
        // 1,250 with 100 and 250 litres leave 1,250 and 350, which fits a closing of 900 the day
        // before.
        d->encerrante = rs.at(r, 2).toCurrency();
        if (vendas) {
            d->vendido += rs.at(r, 3).toCurrency();
            d->combustivel = rs.at(r, 4).toString();
        }
    }
    return true;
}

// Litres as "#####,##0.00" writes them.
QString Litros(Currency c) { return c.toBR(2); }

}  // namespace

lst_perda_sobra::lst_perda_sobra(QWidget* parent)
    : RelatorioComDatas(QStringLiteral("lst_perda_sobra"), QStringLiteral("Perda x Sobra do L.M.C."), true, parent)
{
    txtBico = new QLineEdit(frm_dados);
    txtBico->setObjectName(QStringLiteral("txtBico"));
    txtBico->setMaxLength(3);
    linha(QStringLiteral("Código do &Bico"), txtBico);
    chkAcumulaDiferenca = new QCheckBox(QStringLiteral("A&cumula Diferença"), frm_dados);
    chkAcumulaDiferenca->setObjectName(QStringLiteral("chkAcumulaDiferenca"));
    grade()->addWidget(chkAcumulaDiferenca, proximaLinha(), 1, 1, 2);
    // Tab stops at the check box between the nozzle and the view button; Enter in the nozzle field
    // goes straight to the button.
    setTabOrder(msk_data_f, txtBico);
    setTabOrder(txtBico, chkAcumulaDiferenca);
    setTabOrder(chkAcumulaDiferenca, cmd_visualizar);
    DiaSelecionadoAoEntrar();
    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .keyPress(msk_data_i, [this](int& k) { msk_data_i_KeyPress(k); })
        .keyPress(msk_data_f, [this](int& k) { msk_data_f_KeyPress(k); })
        .keyPress(txtBico, [this](int& k) { txtBico_KeyPress(k); })
        .keyPress(chkAcumulaDiferenca, [this](int& k) { chkAcumulaDiferenca_KeyPress(k); })
        .gotFocus(txtBico, [this] { txtBico_GotFocus(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });
    CentralizaForm(this);
}

// The first activation proposes last month from the day before it starts.
void lst_perda_sobra::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura, QString());
    // An emission date already in place ends the method here, so coming back to the form keeps the
    // dates typed. On 15 March the lines below propose 31 January to the last day of February.
    if (dataEmissao().isValid()) return;
    const QDate hoje = kvt::clock::today();
    msk_data->setText(DataTexto(hoje));
    msk_data_i->setText(DataTexto(LeData(PrimeiroDiaMesAnterior(hoje)).addDays(-1)));
    msk_data_f->setText(UltimoDiaMesAnterior(hoje));
    msk_data_i->setFocus();
}

void lst_perda_sobra::msk_data_KeyPress(int& k) { if (TeclaEnter(k)) msk_data_i->setFocus(); }
void lst_perda_sobra::msk_data_i_KeyPress(int& k) { if (TeclaEnter(k)) msk_data_f->setFocus(); }
void lst_perda_sobra::msk_data_f_KeyPress(int& k) { if (TeclaEnter(k)) txtBico->setFocus(); }
void lst_perda_sobra::chkAcumulaDiferenca_KeyPress(int& k) { if (TeclaEnter(k)) cmd_visualizar->setFocus(); }

void lst_perda_sobra::txtBico_KeyPress(int& k)
{
    // Enter is dealt with first and returns, so it does not reach the digit filter.
    if (TeclaEnter(k)) {
        cmd_visualizar->setFocus();
        return;
    }
    FiltraTeclaNumero(k);
}

void lst_perda_sobra::txtBico_GotFocus() { txtBico->selectAll(); }

void lst_perda_sobra::cmd_data_Click() { Calendario(msk_data, msk_data_i, txtBico, QString()); }
void lst_perda_sobra::cmd_data_i_Click() { Calendario(msk_data_i, msk_data_f, txtBico, QString()); }
void lst_perda_sobra::cmd_data_f_Click() { Calendario(msk_data_f, txtBico, txtBico, QString()); }

bool lst_perda_sobra::ValidaCampos()
{
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior que a data inicial."))) return false;
    const QString bico = txtBico->text().trimmed();
    // A blank field is valid and means the whole list of nozzles; a typed number has to exist in
    // the registry.
    if (!bico.isEmpty()) {
        cBomba b;
        if (!b.LocalizarCodigo(gEmpresa, bico.toInt()))
            return Recusa(txtBico, QStringLiteral("Nao existe Bico/Bomba cadastrado com este código."));
    }
    return true;
}

QString lst_perda_sobra::TextoAuditoria(bool) const
{
    return QStringLiteral("Ref:") + msk_data_i->text() + QStringLiteral(" a ") + msk_data_f->text() + QStringLiteral(" Bico:") +
           txtBico->text();
}

// The cast gives both branches of the conditional one type, as a button and a line edit pointer
// have no common type of their own.
QWidget* lst_perda_sobra::FocoDepois(bool imprimir, bool) { return imprimir ? static_cast<QWidget*>(cmd_sair) : txtBico; }

bool lst_perda_sobra::GeraRelatorio(bool imprimir)
{
    const QDate inicio = dataInicial();
    const QDate fim = dataFinal();
    // A blank field converts to 0, which stands for no filter both in the list below and in
    // leLeituras.
    const int digitado = txtBico->text().trimmed().toInt();
    std::vector<int> bicos;
    if (digitado > 0) {
        bicos.push_back(digitado);
    } else {
        cConfiguracao c;
        // The list runs from 1 to the configured number of nozzles. Rows of a nozzle numbered
        // above it are read by the query but find no slot and are left out.
        const int quantos = c.LocalizarCodigo(gEmpresa) ? int(c.QuantidadeBicos) : 0;
        for (int n = 1; n <= quantos; ++n) bicos.push_back(n);
    }
    // No nozzle to list: nothing to print.
    if (bicos.empty()) return false;

    Leituras caixa(inicio, fim, bicos), lmc(inicio.addDays(-1), fim, bicos);
    // Both grids are complete before the print job starts, so a failed query ends the report
    // without a page.
    if (!leLeituras(QStringLiteral("Movimento_Bomba"), inicio, fim, digitado, false, caixa) ||
        !leLeituras(QStringLiteral("Movimento_Bomba_LMC"), inicio.addDays(-1), fim, digitado, true, lmc))
        return false;
    std::map<QString, QString> nomes;
    {
        const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Combustivel WHERE Empresa = ? ORDER BY Codigo, Nome"),
                                                {gEmpresa});
        // emplace keeps the first entry of a repeated code, which by the query's order is the
        // first name alphabetically. Codes are trimmed here and in nomeDe, so padded and unpadded
        // forms meet.
        for (int r = 0; r < rs.count(); ++r) nomes.emplace(rs.at(r, 0).toString().trimmed(), rs.at(r, 1).toString());
    }
    QString ultimoCodigo, ultimoNome;
    const auto nomeDe = [&](const QString& codigo) {
        // Consecutive rows often share a fuel, so the last answer is kept. The empty-name test
        // stops a blank code on the first call from matching the blank starting values.
        if (codigo == ultimoCodigo && !ultimoNome.isEmpty()) return ultimoNome;
        const auto it = nomes.find(codigo.trimmed());
        ultimoCodigo = codigo;
        ultimoNome = it != nomes.end() ? it->second : QStringLiteral("** Inexistente: ") + codigo + QStringLiteral(" **");
        return ultimoNome;
    };

    // The lambda holds the locals by reference, so it has to run before this method returns.
    return EmiteRoteiro(imprimir, QStringLiteral("Relatório das Perdas x Sobras do LMC"), [&](kvt::shell::RoteiroTexto& r) {
        const QString cidade = CidadeCabecalhoLmc().isEmpty() ? QString() : CidadeCabecalhoLmc() + QStringLiteral(", ");
        const auto cabecalho = [&] {
            // The page is begun here, before the heading reads r.pagina() for its number.
            r.iniciaPagina();
            r.diretiva(QStringLiteral("@@Printer.Print \" \""));
            r.fonte(QStringLiteral("Sans Serif 17cpi"));
            r.diretiva(QStringLiteral("@@Printer.CurrentY = 0"));
            r.cabecalho(QStringLiteral("+") + QString(78, u'-') + QStringLiteral("+"));
            r.negrito(true);
            r.cabecalho(LinhaModelo(QStringLiteral("|                                                                  Página: ___ |"))
                            .escreve(3, gNomeEmpresa, 40)
                            .escreve(76, Format(r.pagina(), QStringLiteral("000")), 3));
            r.negrito(false);
            r.cabecalho(LinhaModelo(QStringLiteral("| PERDAS X SOBRAS DO L.M.C.                                                    |"))
                            .direita(68, cidade.isEmpty() ? QStringLiteral(" ") : cidade.right(40))
                            .escreve(69, msk_data->text(), 10));
            r.cabecalho(LinhaModelo(QStringLiteral("| REFERENTE A.: __/__/____ A __/__/____                                        |"))
                            .escreve(17, DataTexto(inicio), 10)
                            .escreve(30, DataTexto(fim), 10));
            r.fonte(QStringLiteral("Draft 10cpi"));
            r.cabecalho(kReguaPerdaSobra);
            r.cabecalho(QStringLiteral("|   DATA   |COD.| COMBUSTIVEL     |  ENCERRANTE  |  ENCERRANTE  |  DIFERENCA   |"));
            r.cabecalho(QStringLiteral("|MOVIMENTO |BICO|                 |  DO  L.M.C.  |  DA   BOMBA  |              |"));
            r.cabecalho(kReguaPerdaSobra);
        };
        const QString rodape = kvt::shell::ComBanner(kReguaPerdaSobra, 5);
        std::vector<Currency> ultimo(bicos.size());   // every listed nozzle, not only the first forty
        std::vector<QString> numeros;
        for (int n : bicos) numeros.push_back(QString::number(n));
        Currency referencia;
        QStringList avisos;
        const auto avisa = [&](const QString& t) {
            if (avisos.size() < kAvisosPerdaSobra) avisos << t;
        };
        for (QDate d = inicio; d <= fim; d = d.addDays(1)) {
            const QString data = DataTexto(d);
            for (size_t b = 0; b < bicos.size(); ++b) {
                const int n = bicos[b];
                // A reference into ultimo: the assignment at the end of the loop body is what the
                // same nozzle finds the next day.
                Currency& anterior = ultimo[b];
                // Zero means no closing is known yet. On the first day it is looked up in the
                // extra day the LMC grid holds; without a row there it stays zero.
                if (anterior == Currency())
                    if (const DiaBico* ontem = lmc.lido(n, d.addDays(-1))) anterior = ontem->encerrante;
                const DiaBico* c = caixa.lido(n, d);
                const DiaBico* m = lmc.lido(n, d);
                const Currency encerranteCaixa = c ? c->encerrante : Currency();
                const Currency encerranteLmc = m ? m->encerrante : Currency();
                // Positive when the LMC closing is ahead of the cash's: 10,500 against 10,480
                // gives 20.
                const Currency diferenca = encerranteLmc - encerranteCaixa;
                Currency impressa = diferenca;
                // With the box ticked the whole difference is printed. Otherwise just its change
                // is: for a single nozzle, differences of 5, 5 and 8 print 5, a blank and 3. A
                // zero difference prints a blank and leaves the reference as it was.
                if (!chkAcumulaDiferenca->isChecked()) {
                    if (diferenca == Currency()) {
                        impressa = Currency();
                    } else if (referencia == Currency()) {
                        referencia = diferenca;
                    } else if (diferenca != referencia) {
                        impressa = diferenca - referencia;
                        referencia = diferenca;
                    } else {
                        impressa = Currency();
                    }
                }
                // The break is tested once per row, before it is printed, so an error line stays
                // on the page of the row it belongs to.
                if (r.pagina() == 0) {
                    cabecalho();
                } else if (r.linhas() >= 60) {
                    r.cabecalho(rodape);
                    r.diretiva(QStringLiteral("@@Printer.NewPage"));
                    cabecalho();
                }
                LinhaModelo linha(QStringLiteral("|          |    |                 |              |              |              |"));
                linha.escreve(2, data, 10)
                    .direita(15, numeros[b])
                    .escreve(19, m ? nomeDe(m->combustivel) : QStringLiteral("SEM MOV. LMC"), 15)
                    .direita(48, Litros(encerranteLmc))
                    .direita(63, Litros(encerranteCaixa));
                if (impressa != Currency()) linha.direita(78, Litros(impressa));
                r.imprime(linha.texto());
                const Currency vendido = m ? m->vendido : Currency();
                // With 10,400 before and 80 litres sold, a closing of 10,500 leaves 20: the
                // totalizer went further than the sales explain. A closing of 10,470 leaves -10,
                // and the wording turns to the other case. A nozzle without LMC rows that day
                // counts as closing zero.
                if (encerranteLmc != anterior + vendido) {
                    const Currency resto = encerranteLmc - (anterior + vendido);
                    r.imprime(LinhaModelo(QStringLiteral("** ERRO DE CONTINUIDADE DE ENCERRANTE") + QString(43, u' '))
                                  .escreve(39, resto < Currency() ? QStringLiteral(" PASSOU VENDA DE ") : QStringLiteral(" FALTOU VENDA DE "))
                                  .direita(67, Litros(resto))
                                  .escreve(69, QStringLiteral("LTS ********"))
                                  .texto());
                    avisa(data + (resto < Currency() ? QStringLiteral(": ENCERRANTE VOLTOU ") : QStringLiteral(": ENCERRANTE ADIANTOU ")) +
                          Litros(resto) + QStringLiteral(" LITROS."));
                }
                if (encerranteLmc == Currency()) avisa(data + QStringLiteral(": FALTA MOVIMENTO DE BOMBA DO LMC NESTA DATA"));
                anterior = encerranteLmc;
            }
        }
        // A range of at least one day and a list that is not empty have printed a row by now, so
        // there is an open page to close.
        r.cabecalho(rodape);
        r.fonte(QStringLiteral("Draft 10cpi"));
        for (const QString& a : avisos) r.cabecalho(a);
        r.cabecalho(QStringLiteral(" "));
        return true;
    });
}

}  // namespace kvt::fuel
