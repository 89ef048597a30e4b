/*
 * Lays out two cheque lists for the current company: one by issue or due date with optional
 * interest, the other a tally for the bank deposit. Both screens build their controls in the
 * constructor, set defaults in Padroes, check the input in ValidaCampos, then query and lay out
 * the lines in GeraRelatorio. GeraRelatorio counts on checked fields, since it reads dates, shifts
 * and rate without testing them again. Rows feed a group total and a grand total; the group is
 * printed and cleared when its date or kind changes, and the finished script goes to mostra. The
 * helpers at the top keep the filter, checks and title lines alike in both.
 */
#include "cheques/lst_cheque.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_lista_suspensa.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <functional>

namespace kvt::cheques {

using kvt::shell::LinhaModelo;
using kvt::shell::RoteiroTexto;

namespace {

const QString kFonteLista = QStringLiteral("Sans Serif 17cpi");
const QString kValorLista = QStringLiteral("###,###,##0.00");

QComboBox* ListaFixa(QWidget* pai, const char* nome, std::initializer_list<const char*> itens)
{
    // The parent widget owns the list. Entries go through UTF-8 because some carry accents, and
    // their leading digit is what the checks and the query read, so a new entry must start with
    // its code.
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    for (const char* i : itens) c->addItem(QString::fromUtf8(i));
    return c;
}

// The cash type's code: the entry's leading number.
int CodigoTipo(const QComboBox* c) { return c->currentText().left(1).toInt(); }

// Shift range and cash type of both lists, bound.
QString FiltroPeriodoTipo(kvt::db::Params& p, const QComboBox* i, const QComboBox* f, const QComboBox* tipo)
{
    QString sql = QStringLiteral(" AND Periodo >= ? AND Periodo <= ?");
    p.push_back(i->currentText());
    p.push_back(f->currentText());
    if (CodigoTipo(tipo) > 0) {
        sql += QStringLiteral(" AND [Tipo do Movimento] = ?");
        p.push_back(QString::number(CodigoTipo(tipo)));
    }
    return sql;
}

// The shift and cash-type checks both lists share.
template <class Tela>
bool ValidaPeriodosTipo(Tela& t, QComboBox* i, QComboBox* f, QComboBox* tipo,
                        const std::function<bool(QWidget*, const QString&)>& recusa)
{
    (void)t;
    // The first failure ends the check through recusa, so the order here is the order in which the
    // user is told of problems.
    if (i->currentIndex() < 0) return recusa(i, QStringLiteral("Escolha o período inicial."));
    if (f->currentIndex() < 0) return recusa(f, QStringLiteral("Escolha o período final."));
    // Comparing as text works because the entries are single digits; a shift "10" would sort
    // before "2". Equal shifts pass, which is why the message subtracts one: with initial shift 3
    // and final shift 2 it says the final one must be greater than 2.
    if (f->currentText() < i->currentText())
        return recusa(f, QStringLiteral("O periodo final deve ser maior que ") + QString::number(i->currentText().toInt() - 1) +
                             QStringLiteral("."));
    if (tipo->currentIndex() < 0) return recusa(tipo, QStringLiteral("Escolha o tipo de movimento."));
    return true;
}

// Lines 2 and 3 of both titles: the cash type and the range of dates and shifts.
void LinhasSelecao(RoteiroTexto& r, const QComboBox* tipo, const QString& di, const QString& df, const QComboBox* pi,
                   const QComboBox* pf)
{
    // Both lines must come to 80 columns for the right bar to line up. Here 22 characters of
    // label, 40 of cash type, 17 blanks and the bar make 80; leftJustified also cuts a longer name
    // to 40. mid(2) drops the code digit and the character after it.
    r.cabecalho(QStringLiteral("| Tipo de Movimento.: ") + tipo->currentText().mid(2).leftJustified(40, u' ', true) +
                QString(17, u' ') + u'|');
    // The padding is fixed, so the 80 columns hold for ten-character dates and one-digit shifts:
    // 16 + 10 + 3 + 10 + 15 + 1 + 4 + 1 + 19 + 1.
    r.cabecalho(QStringLiteral("| Referente a.: ") + di + QStringLiteral(" a ") + df + QStringLiteral("       Período ") +
                pi->currentText() + QStringLiteral(" ao ") + pf->currentText() + QString(19, u' ') + u'|');
}

}  // namespace

// --- lst_cheque

lst_cheque::lst_cheque(QWidget* parent)
    : ListaCheques(QStringLiteral("lst_cheque"), QStringLiteral("Emissão de Cheque Pré-Datado"), parent)
{
    auto* imprimirPor = new QWidget(frm_dados);
    auto* h = new QHBoxLayout(imprimirPor);
    h->setContentsMargins(0, 0, 0, 0);
    optEmissao = new QRadioButton(QStringLiteral("Emissão"), imprimirPor);
    optEmissao->setObjectName(QStringLiteral("optEmissao"));
    optVencimento = new QRadioButton(QStringLiteral("Vencimento"), imprimirPor);
    optVencimento->setObjectName(QStringLiteral("optVencimento"));
    h->addWidget(optEmissao);
    h->addWidget(optVencimento);
    // One option starts checked, and the two exclude each other because they share a parent
    // widget. The same goes for the post-dated box below: a fresh screen already meets the checks
    // on date kind and cheque kind.
    optEmissao->setChecked(true);
    linha(QStringLiteral("I&mprimir por"), imprimirPor);
    cbo_periodo_i = ListaFixa(frm_dados, "cbo_periodo_i", {"1", "2", "3", "4"});
    cbo_periodo_f = ListaFixa(frm_dados, "cbo_periodo_f", {"1", "2", "3", "4"});
    cbo_tipo_movimento = ListaFixa(frm_dados, "cbo_tipo_movimento",
                               {"0 Todos os Caixas", "1 Caixa de combustíveis", "2 Caixa de óleo/diversos", "3 - Cheque Inclusão"});
    linha(QStringLiteral("&Período inicial"), cbo_periodo_i);
    linha(QStringLiteral("Período &final"), cbo_periodo_f);
    linha(QStringLiteral("&Tipo de Movimento"), cbo_tipo_movimento);
    auto* tipos = new QWidget(frm_dados);
    auto* t = new QHBoxLayout(tipos);
    t->setContentsMargins(0, 0, 0, 0);
    chkChequePredatado = new QCheckBox(QStringLiteral("Cheque Pré-Datado"), tipos);
    chkChequePredatado->setObjectName(QStringLiteral("chkChequePredatado"));
    chkChequeVista = new QCheckBox(QStringLiteral("Cheque a Vista"), tipos);
    chkChequeVista->setObjectName(QStringLiteral("chkChequeVista"));
    t->addWidget(chkChequePredatado);
    t->addWidget(chkChequeVista);
    chkChequePredatado->setChecked(true);
    linha(QStringLiteral("Tipo de Cheque"), tipos);
    txt_taxa_juros = kvt::shell::Campo(frm_dados, "txt_taxa_juros");
    linha(QStringLiteral("Taxa de &Juros"), txt_taxa_juros);

    ligaDatas(optEmissao);
    // The initial shift is missing as a starting point here because its Enter key has a handler of
    // its own below, which also copies the choice.
    ordemDoEnter({{optEmissao, cbo_periodo_i}, {optVencimento, cbo_periodo_i}, {cbo_periodo_f, cbo_tipo_movimento},
                  {cbo_tipo_movimento, cmd_imprimir}});
    eventos()
        .keyPress(cbo_periodo_i,
                  [this](int& k) {
                      if (!kvt::shell::EnterNaLista(cbo_periodo_i, k)) return;
                      // Enter on the initial shift proposes the same shift as the final one, so a
                      // single-shift list needs no second choice. It overwrites a final shift
                      // chosen earlier.
                      cbo_periodo_f->setCurrentIndex(cbo_periodo_i->currentIndex());
                      cbo_periodo_f->setFocus();
                  })
        .keyPress(txt_taxa_juros,
                  [this](int& k) {
                      // The key is taken by reference, so changing it changes what is typed: a
                      // point becomes the decimal comma. This has to come before the filter, which
                      // sees the comma. Enter leaves early, as it moves the focus and is not text.
                      if (k == '.') k = ',';
                      if (kvt::shell::TeclaEnter(k)) {
                          cmd_imprimir->setFocus();
                          return;
                      }
                      FiltraTeclaDecimal(k);
                  })
        .lostFocus(txt_taxa_juros, [this] {
            // A text that is no rate stays as typed, for the run's check to refuse.
            if (!txt_taxa_juros->text().trimmed().isEmpty())
                kvt::shell::FormataCaixaValor(txt_taxa_juros, QStringLiteral("###,##0.00"));
        });
    abreAoFocar({cbo_periodo_i, cbo_periodo_f, cbo_tipo_movimento});
    // Selects the first two characters, the day of a dd/mm/yyyy date, so that typing replaces the
    // day first.
    for (QLineEdit* d : {msk_data_i, msk_data_f}) eventos().gotFocus(d, [d] { d->setSelection(0, 2); });
}

void lst_cheque::Padroes()
{
    // The report carries the default date, but the range is the day before it: for 15/03 the list
    // covers 14/03 to 14/03, shift 1, all cash types. The date kind, the cheque boxes and the rate
    // are not touched here and keep their present state.
    msk_data->setText(kvt::shell::DataTexto(gDataDef));
    msk_data_i->setText(kvt::shell::DataTexto(gDataDef.addDays(-1)));
    msk_data_f->setText(kvt::shell::DataTexto(gDataDef.addDays(-1)));
    cbo_periodo_i->setCurrentIndex(0);
    cbo_periodo_f->setCurrentIndex(0);
    cbo_tipo_movimento->setCurrentIndex(0);
    cbo_periodo_i->setFocus();
}

bool lst_cheque::ValidaCampos()
{
    auto recusa = [this](QWidget* c, const QString& m) { return Recusa(c, m); };
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior que a data inicial."))) return false;
    if (!optEmissao->isChecked() && !optVencimento->isChecked()) return Recusa(optEmissao, QStringLiteral("Escolha o tipo de emissão."));
    if (!ValidaPeriodosTipo(*this, cbo_periodo_i, cbo_periodo_f, cbo_tipo_movimento, recusa)) return false;
    // With both boxes clear the query would still filter, as it tests the at-sight box first, and
    // would list the post-dated cheques; hence the refusal here.
    if (!chkChequePredatado->isChecked() && !chkChequeVista->isChecked())
        return Recusa(chkChequePredatado, QStringLiteral("Marque um tipo de cheque (Pre-Datado ou A Vista)."));
    // A blank rate is valid and means a list without interest. The test is for a readable value,
    // not for one above zero, so a rate of 0,00 passes and prints an interest column of zeros.
    if (!txt_taxa_juros->text().trimmed().isEmpty() && !kvt::shell::ValorDaCaixa(txt_taxa_juros))
        return Recusa(txt_taxa_juros, QStringLiteral("Informe a taxa de juros."));
    return true;
}

bool lst_cheque::GeraRelatorio(bool imprimir)
{
    const bool porVencimento = optVencimento->isChecked();
    // A column name cannot be bound as a parameter, so it is picked from two fixed literals. The
    // values in p follow the markers: company, first date, last date, then what FiltroPeriodoTipo
    // adds.
    const QString data = porVencimento ? QStringLiteral("[Data do Vencimento]") : QStringLiteral("[Data de Emissao]");
    kvt::db::Params p{gEmpresa, dataInicial(), dataFinal()};
    QString sql = QStringLiteral("SELECT [Data do Vencimento], [Data de Emissao], Valor, Periodo, [Numero da Conta],"
                                 " [Numero do Cheque], Emitente, [Tipo do Movimento] FROM Movimento_Cheque"
                                 " WHERE Empresa = ? AND ") +
                  data + QStringLiteral(" >= ? AND ") + data + QStringLiteral(" <= ?");
    sql += FiltroPeriodoTipo(p, cbo_periodo_i, cbo_periodo_f, cbo_tipo_movimento);
    // A cheque counts as at sight when its issue and due dates are equal. Both boxes checked add
    // no condition.
    if (!chkChequeVista->isChecked()) sql += QStringLiteral(" AND [Data de Emissao] <> [Data do Vencimento]");
    else if (!chkChequePredatado->isChecked()) sql += QStringLiteral(" AND [Data de Emissao] = [Data do Vencimento]");
    // The due date must be the first sort key in this mode, because the loop below closes a
    // subtotal whenever that date changes; any other order would split one date into several
    // groups.
    sql += porVencimento ? QStringLiteral(" ORDER BY [Data do Vencimento], [Data de Emissao], Periodo, [Tipo do Movimento],"
                                          " [Ordem da Digitacao], [Numero da Conta], [Numero do Cheque]")
                         : QStringLiteral(" ORDER BY [Data de Emissao], Periodo, [Tipo do Movimento], [Ordem da Digitacao],"
                                          " [Numero da Conta], [Numero do Cheque]");
    const auto rs = gConexao->AbreRecordset(sql, p);
    // A failed query and an empty one end the same way, before any line is laid out.
    if (rs.failed() || rs.count() == 0) return false;

    // The filled rate box switches the list: a title line with the rate, the last column as
    // interest instead of cash type, and the term counted from the report's date.
    const bool comJuros = !txt_taxa_juros->text().trimmed().isEmpty();
    const kvt::Currency taxa = comJuros ? kvt::shell::ValorDaCaixa(txt_taxa_juros).value_or(kvt::Currency{}) : kvt::Currency{};
    RoteiroTexto r;
    auto cabecalho = [&] {
        CaixaTitulo(r);
        r.cabecalho(QStringLiteral("| RELAÇÃO DE CHEQUE PRÉ-DATADO                             Vudezov, ") + msk_data->text() +
                    QStringLiteral(" |"));
        LinhasSelecao(r, cbo_tipo_movimento, msk_data_i->text(), msk_data_f->text(), cbo_periodo_i, cbo_periodo_f);
        // The gap before the percent sign is seven blanks wide and the mask gives at most six
        // characters up to 999,99.
        if (comJuros)
            r.cabecalho(LinhaModelo(QStringLiteral("| Taxa de Juros:       % ao Mês                                                |"))
                            .direita(23, Format(taxa, QStringLiteral("##0.00"))));
        r.fonte(kFonteLista);
        // Bold is switched off after the title so that the column headings and rows print in
        // normal weight in the narrower type.
        r.negrito(false);
        r.cabecalho(ReguaCheque());
        // Both endings are 14 characters wide, so the same ruler and row frame serve either kind
        // of list, 137 columns in all.
        r.cabecalho(QStringLiteral("|   EMISSÃO  |PERIODO|N. DA CONTA| N.CHEQUE |PRAZO|VALOR DO CHEQUE| VENCIMENTO |"
                                   " NOME DO EMITENTE                         |") +
                    (comJuros ? QStringLiteral(" VALOR JUROS |") : QStringLiteral(" TIPO   MOV. |")));
        r.cabecalho(ReguaCheque());
    };
    TotaisCheque total, grupo;
    kvt::Currency juros;
    QDate dataGrupo;
    auto subtotal = [&] {
        // A group worth nothing prints no line, but it is cleared all the same so that its count
        // does not leak into the next date.
        if (grupo.valor > kvt::Currency{}) {
            r.fonte(kFonteLista);
            r.imprime(LinhaTotalCheque(grupo, MolduraCheque())
                          .escreve(108, QStringLiteral(" EM "))
                          .escreve(112, Format(dataGrupo, QStringLiteral("dd/mm/yyyy"))));
        }
        grupo = {};
    };
    for (int i = 0; i < rs.count(); ++i) {
        const QDate vencimento = rs.at(i, 0).toDate();
        const QDate emissao = rs.at(i, 1).toDate();
        const kvt::Currency valor = rs.at(i, 2).toCurrency();
        if (i == 0) {
            cabecalho();
            // Starting with the first row's own date keeps that row from looking like a change of
            // group.
            dataGrupo = vencimento;
        }
        // The page is checked before the row is laid out, so the sheet is closed with a ruler and
        // the new one gets its full heading before the row goes on.
        if (r.linhas() > 56) {
            r.cabecalho(ReguaCheque());
            r.diretiva(QStringLiteral("@@Printer.NewPage"));
            cabecalho();
        }
        if (porVencimento && vencimento != dataGrupo) {
            // The subtotal prints dataGrupo, so it must run while that still holds the date of the
            // finished group; swapping these two lines would label it with the next date.
            subtotal();
            dataGrupo = vencimento;
        }
        const int prazo = PrazoCheque(emissao, vencimento);
        // With a rate the term runs from the report's date, so a cheque already due earns less.
        const int prazoMostrado = comJuros ? PrazoCheque(dataEmissao(), vencimento) : prazo;
        LinhaModelo l = LinhaCheque(emissao, rs.at(i, 3).toString(), rs.at(i, 4).toString(), rs.at(i, 5).toString(),
                                    prazoMostrado, valor, vencimento, rs.at(i, 6).toString());
        if (comJuros) {
            // Simple interest for a percentage per month of 30 days: 100 times 30 gives the 3000.
            // A cheque of 1.000,00 at 3% with 15 days to run gives 1000 * 3 * 15 / 3000 = 15,00.
            // Dividing last avoids rounding a small daily rate first.
            const kvt::Currency j = valor * taxa * kvt::Currency(prazoMostrado) / kvt::Currency(3000);
            // The sum takes the amount before it is formatted to two decimals, so the printed
            // total may differ by cents from the sum of the printed rows.
            juros += j;
            l.direita(135, Format(j, QStringLiteral("####,##0.00")));
        } else {
            const QString tipo = rs.at(i, 7).toString().trimmed();
            // Each label is padded to 12 characters to fill its column, and an unknown type leaves
            // 12 blanks.
            l.escreve(125, tipo == u"1"   ? QStringLiteral("Combustível ")
                           : tipo == u"2" ? QStringLiteral("Oleo/Diverso")
                           : tipo == u"3" ? QStringLiteral("Inclusão    ")
                                          : QString(12, u' '));
        }
        r.fonte(kFonteLista);
        r.imprime(l);
        // The totals take the issue-to-due term even when the row shows the term from the report's
        // date.
        grupo.soma(valor, prazo);
        total.soma(valor, prazo);
    }
    // No change of date follows the last row, so its group is closed here.
    if (porVencimento) subtotal();
    // Rows that add up to zero or less give no report: the script built so far is dropped without
    // reaching mostra.
    if (!(total.valor > kvt::Currency{})) return false;
    // The interest text is formatted apart from the totals, and a null string stands for a list
    // without interest.
    BlocoTotalCheque(r, total, true, comJuros ? Format(juros, QStringLiteral("####,##0.00")) : QString());
    r.mostra(QStringLiteral("Relatório de Cheque Pré-Datado"), imprimir);
    return true;
}

// --- lst_cheque_avista

QList<int> EmpresasSemPreDatadoNoDeposito()
{
    QString lista = LeIni(QStringLiteral("DEPOSITO BANCARIO"), QStringLiteral("Empresas sem Pre-Datado"), gArquivoIni).trimmed();
    // A missing or blank setting falls back to company 2. A setting such as "0" is not blank and
    // yields an empty list, so then no company is left out.
    if (lista.isEmpty()) lista = QStringLiteral("2");
    QList<int> out;
    // Commas, semicolons and blanks separate in any mix, and what is not a positive number is
    // skipped: "2, 5;x" gives 2 and 5.
    for (const QString& e : lista.split(QRegularExpression(QStringLiteral("[,; ]+")), Qt::SkipEmptyParts))
        if (e.toInt() > 0) out.push_back(e.toInt());
    return out;
}

lst_cheque_avista::lst_cheque_avista(QWidget* parent)
    : ListaCheques(QStringLiteral("lst_cheque_avista"), QStringLiteral("Emissão dos Cheques à Vista"), parent)
{
    cbo_periodo_i = ListaFixa(frm_dados, "cbo_periodo_i", {"1", "2", "3", "4"});
    cbo_periodo_f = ListaFixa(frm_dados, "cbo_periodo_f", {"1", "2", "3", "4"});
    cbo_tipo_movimento = ListaFixa(frm_dados, "cbo_tipo_movimento",
                               {"0 Todos os Caixas", "1 Caixa de Combustíveis", "2 Caixa de Óleo/Diversos", "3 Cheque Inclusão"});
    linha(QStringLiteral("&Período inicial"), cbo_periodo_i);
    linha(QStringLiteral("Período &final"), cbo_periodo_f);
    linha(QStringLiteral("&Tipo de Movimento"), cbo_tipo_movimento);
    ligaDatas(cbo_periodo_i);
    // Here Enter just moves on; unlike the pre-dated screen, the final shift is not copied from
    // the initial one, since the defaults span all four shifts.
    ordemDoEnter({{cbo_periodo_i, cbo_periodo_f}, {cbo_periodo_f, cbo_tipo_movimento}, {cbo_tipo_movimento, cmd_imprimir}});
    abreAoFocar({cbo_periodo_i, cbo_periodo_f, cbo_tipo_movimento});
}

void lst_cheque_avista::Padroes()
{
    msk_data->setText(kvt::shell::DataTexto(gDataDef));
    // On a Monday the deposit takes the weekend's cheques from Saturday on.
    msk_data_i->setText(kvt::shell::DataTexto(gDataDef.dayOfWeek() == Qt::Monday ? gDataDef.addDays(-2) : gDataDef));
    msk_data_f->setText(kvt::shell::DataTexto(gDataDef));
    cbo_periodo_i->setCurrentIndex(0);
    // Index 3 is shift 4, so the default covers the whole day. The focus goes straight to the
    // print button because the defaults are complete as they stand.
    cbo_periodo_f->setCurrentIndex(3);
    cbo_tipo_movimento->setCurrentIndex(0);
    cmd_imprimir->setFocus();
}

bool lst_cheque_avista::ValidaCampos()
{
    auto recusa = [this](QWidget* c, const QString& m) { return Recusa(c, m); };
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior que a data inicial."))) return false;
    return ValidaPeriodosTipo(*this, cbo_periodo_i, cbo_periodo_f, cbo_tipo_movimento, recusa);
}

bool lst_cheque_avista::GeraRelatorio(bool imprimir)
{
    // Each query has its own parameter list because FiltroPeriodoTipo appends to the one it gets.
    // The post-dated cheques are taken by due date, the at-sight ones further down by issue date,
    // both over the same range.
    kvt::db::Params pp{gEmpresa, dataInicial(), dataFinal()};
    QString sqlPre = QStringLiteral("SELECT [Data do Vencimento], [Data de Emissao], Valor FROM Movimento_Cheque"
                                    " WHERE Empresa = ? AND [Data do Vencimento] >= ? AND [Data do Vencimento] <= ?");
    sqlPre += FiltroPeriodoTipo(pp, cbo_periodo_i, cbo_periodo_f, cbo_tipo_movimento);
    sqlPre += QStringLiteral(" ORDER BY [Data do Vencimento], [Data de Emissao], Periodo, [Tipo do Movimento],"
                             " [Ordem da Digitacao], [Numero da Conta], [Numero do Cheque]");
    kvt::db::Params pa{gEmpresa, dataInicial(), dataFinal()};
    QString sqlVista = QStringLiteral("SELECT [Data de Emissao], Valor, [Tipo do Movimento] FROM Movimento_Cheque_Avista"
                                      " WHERE Empresa = ? AND [Data de Emissao] >= ? AND [Data de Emissao] <= ?");
    sqlVista += FiltroPeriodoTipo(pa, cbo_periodo_i, cbo_periodo_f, cbo_tipo_movimento);
    sqlVista += QStringLiteral(" ORDER BY [Data de Emissao], Periodo, [Tipo do Movimento], [Ordem da Digitacao]");
    const bool semPre = EmpresasSemPreDatadoNoDeposito().contains(gEmpresa);
    // For a company in that list the query is not run at all. The empty Recordset must then report
    // neither failure nor rows for the check below to depend on the at-sight cheques alone.
    const auto pre = semPre ? kvt::db::Recordset{} : gConexao->AbreRecordset(sqlPre, pp);
    const auto vista = gConexao->AbreRecordset(sqlVista, pa);
    if (pre.failed() || vista.failed() || (pre.count() == 0 && vista.count() == 0)) return false;

    // The inner bars stand in columns 31 and 49, which the literal heading and the short rule of
    // the subtotal repeat; a change of column has to be made in all of them.
    const QString borda = kvt::shell::Regua(80, {31, 49});
    const QString moldura = kvt::shell::Moldura(80, {31, 49});
    RoteiroTexto r;
    auto negrito = [&r](const QString& linha) {
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.negrito(true);
        // The height is saved before the bold line and restored after it, then blanks are printed
        // from there. The saved value is a name inside the script, so these directives must stay
        // in this order. Bold ends here so that later rows are not affected.
        r.diretiva(QStringLiteral("@@y_local = Printer.CurrentY"));
        r.negrito(true);
        r.imprime(linha);
        r.diretiva(QStringLiteral("@@Printer.CurrentY = y_local"));
        r.diretiva(QStringLiteral("@@Printer.Print   "));
        r.negrito(false);
    };
    auto cabecalho = [&] {
        CaixaTitulo(r, true);
        r.cabecalho(QStringLiteral("| RELAÇÃO DOS CHEQUES PARA DEPÓSITO                        Vudezov, ") + msk_data->text() +
                    QStringLiteral(" |"));
        LinhasSelecao(r, cbo_tipo_movimento, msk_data_i->text(), msk_data_f->text(), cbo_periodo_i, cbo_periodo_f);
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.cabecalho(borda);
        r.cabecalho(QStringLiteral("|                             | VALOR DO CHEQUE |                              |"));
        r.cabecalho(borda);
    };
    TotaisCheque total, grupo;
    QDate dataGrupo;
    auto linhaValor = [&](const QDate& dataDoGrupo, kvt::Currency valor) {
        // The heading waits for the first value, whichever section it comes from, and the group
        // date starts with that row.
        if (!r.aberto()) {
            cabecalho();
            dataGrupo = dataDoGrupo;
        }
        if (r.linhas() >= 60) {
            r.cabecalho(borda);
            r.diretiva(QStringLiteral("@@Printer.NewPage"));
            cabecalho();
        }
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.imprime(LinhaModelo(moldura).direita(46, Format(valor, kValorLista)));
        // The term is passed as 0 because this list shows just amounts and counts.
        grupo.soma(valor, 0);
        total.soma(valor, 0);
    };
    auto subtotal = [&](const QString& rotulo) {
        if (grupo.valor > kvt::Currency{}) {
            // The short rule is 19 characters from column 31 to 49, so it closes the amount column
            // alone. As in the other list, a group worth nothing prints nothing but is still
            // cleared.
            r.imprime(LinhaModelo(kvt::shell::Moldura(80)).escreve(31, QStringLiteral("+-----------------+")));
            negrito(LinhaModelo(moldura)
                        .direita(29, rotulo.trimmed())
                        .direita(46, Format(grupo.valor, kValorLista))
                        .direita(54, Format(grupo.quantidade, QStringLiteral("####"))));
            r.imprime(borda);
        }
        grupo = {};
    };
    // Two passes over the same rows: first the types other than 3, then type 3, so that inclusions
    // get a subtotal of their own whatever the row order. If one pass finds nothing, its subtotal
    // is not printed.
    for (const bool inclusao : {false, true}) {
        for (int i = 0; i < vista.count(); ++i) {
            if ((vista.at(i, 2).toString().trimmed() == u"3") != inclusao) continue;
            linhaValor(vista.at(i, 0).toDate(), vista.at(i, 1).toCurrency());
        }
        subtotal(inclusao ? QStringLiteral("*** TOTAL CHEQUE INCLUSÃO") : QStringLiteral("*** TOTAL CHEQUE À VISTA"));
    }
    if (!semPre) {
        for (int i = 0; i < pre.count(); ++i) {
            const QDate vencimento = pre.at(i, 0).toDate();
            // After at-sight rows, dataGrupo still holds the date of the first of them. A
            // different due date then calls subtotal on a group already cleared, which prints
            // nothing, and the new date is taken. From then on a change of due date closes a real
            // group.
            if (r.aberto() && vencimento != dataGrupo) {
                subtotal(QStringLiteral("*** TOTAL CHEQUE PRÉ-DATADO"));
                dataGrupo = vencimento;
            }
            linhaValor(vencimento, pre.at(i, 2).toCurrency());
        }
        subtotal(QStringLiteral("*** TOTAL CHEQUE PRÉ-DATADO"));
    }
    // As in the other list, a total of zero or less ends without a report.
    if (!(total.valor > kvt::Currency{})) return false;
    negrito(LinhaModelo(moldura)
                .escreve(15, QStringLiteral("*** TOTAL GERAL "))
                .direita(46, Format(total.valor, kValorLista))
                .direita(54, Format(total.quantidade, QStringLiteral("####"))));
    r.cabecalho(borda);
    r.fonte(QStringLiteral("Draft 10cpi"));
    r.cabecalho(QStringLiteral(" "));
    r.mostra(QStringLiteral("Relatório de Cheque à Vista"), imprimir);
    return true;
}

}  // namespace kvt::cheques
