/*
 * Settles one pending cheque at a time, alters the date and shift of a settled one, and reverses a
 * settlement. The grid lists the pending cheques of a date range while the panel below shows one
 * cheque, pending or settled. modo_ steers the screen: "0" is browsing, "1" settling the cheque
 * picked in the grid, "2" altering the settled one on the panel. chave_ holds the key of the
 * cheque shown, and pendente_ and baixaMostrada_ hold the row as the user saw it. The three free
 * functions check that copy against the stored row before they write.
 */
#include "cheques/baixa_cheque_individual.h"

#include "cheques/navegacao_cheque.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cFuncionario.h"
#include "records/cMovimentoCheque.h"
#include "records/movimenta_registro.h"
#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_tela_pesquisa.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvt::cheques {

namespace {

const QString kTelaIndividual = QStringLiteral("baixa_cheque_individual");
const QString kIntegridadeIndividual = QStringLiteral("Erro de Integridade");

// The order must match the first ten columns of the SELECT in CarregaGrade, which fills the cells
// by index. EscolheCheque also depends on it, reading the cheque's key from columns 0, 4 and 5.
const kvt::shell::ColunaGrade kGradeIndividual[] = {
    {"Data de Emissão", 1200, Qt::AlignCenter},   {"Data do Vencimento", 1200, Qt::AlignCenter},
    {"Nome do Emitente", 2500, Qt::AlignLeft},    {"Valor", 1100, Qt::AlignRight},
    {"Número da Conta", 1000, Qt::AlignLeft},     {"Número do Cheque", 1000, Qt::AlignLeft},
    {"Per.", 400, Qt::AlignCenter},               {"Telefone", 1200, Qt::AlignCenter},
    {"CPF CNPJ", 1300, Qt::AlignLeft},            {"Codigo do Vendedor", 850, Qt::AlignCenter},
};

// A movement type other than fuel or oils cash is settled and reversed here as an included cheque.
QString tipoNormalizado(const QString& tipo)
{
    // " 2 " gives "2"; an empty type or "7" gives "3".
    const QString t = tipo.trimmed();
    return t == QLatin1String("1") || t == QLatin1String("2") ? t : QStringLiteral("3");
}

// A pending or settled cheque holding only the key.
template <class R>
R daChave(int empresa, const ChaveCheque& k)
{
    // Fields outside the key keep their defaults, so the result serves to look a row up and not to
    // be stored as it is.
    R r;
    r.Empresa = empresa;
    r.DataEmissao = k.emissao;
    r.NumeroConta = k.conta;
    r.NumeroCheque = k.cheque;
    return r;
}

// Outcomes without a case of their own are reported as a failed inclusion.
ResultadoMovimento resultado(kvt::records::Movimentacao m)
{
    switch (m) {
    case kvt::records::Movimentacao::Feita: return ResultadoMovimento::Feito;
    case kvt::records::Movimentacao::Alterado: return ResultadoMovimento::Alterado;
    case kvt::records::Movimentacao::NaoExcluiu: return ResultadoMovimento::NaoExcluiu;
    default: return ResultadoMovimento::NaoIncluiu;
    }
}

}  // namespace

// Looks the pending cheque up by key and hands the move to MovimentaRegistro, with `mostrado` as
// the row the user saw. The lambda turns the pending row into the settled one, adding the date and
// shift.
ResultadoMovimento BaixaChequeIndividual(int empresa, const ChaveCheque& k, const QDate& data, int periodo,
                                         const cMovimentoCheque* mostrado)
{
    // Settled meanwhile at another workstation: nothing to settle.
    const auto baixa = [&](const cMovimentoCheque& c) {
        cBaixaCheque b = cBaixaCheque::DoCheque(c, data, periodo);
        // Normalised on the way in, so the settled row carries type 1, 2 or 3 whatever the pending
        // one held.
        b.TipoMovimento = tipoNormalizado(b.TipoMovimento);
        return b;
    };
    return resultado(kvt::records::MovimentaRegistro(daChave<cMovimentoCheque>(empresa, k), mostrado, baixa));
}

// Alters the settlement without moving the cheque between tables. Feito is returned only after
// Confirma succeeds; each earlier return leaves the transaction unconfirmed.
ResultadoMovimento AlteraBaixaChequeIndividual(int empresa, const ChaveCheque& k, const QDate& data, int periodo,
                                               const cBaixaCheque* mostrado)
{
    kvt::db::Transacao t(*gConexao);
    if (!t.aberta()) return ResultadoMovimento::NaoAlterou;
    cBaixaCheque b = daChave<cBaixaCheque>(empresa, k);
    // `b` holds just the key until this reading fills in the other columns. Without it, Alterar
    // would write default values over them. It has to come before the assignments below, or the
    // new date and shift would count as a difference from `mostrado`.
    const kvt::records::Movimentacao lida = kvt::records::RelerParaAtualizar(b, mostrado);
    if (lida == kvt::records::Movimentacao::Alterado) return ResultadoMovimento::Alterado;
    if (lida != kvt::records::Movimentacao::Feita) return ResultadoMovimento::NaoAlterou;
    b.TipoMovimento = tipoNormalizado(b.TipoMovimento);
    b.DataPagamento = data;
    b.PeriodoPagamento = periodo;
    // Date and shift of the settlement are not part of this table's key, so the key does not
    // change with them.
    if (!b.Alterar(empresa, k.emissao, k.conta, k.cheque)) return ResultadoMovimento::NaoAlterou;
    return t.Confirma() ? ResultadoMovimento::Feito : ResultadoMovimento::NaoAlterou;
}

// The mirror of BaixaChequeIndividual: the settled row is the source and Cheque() gives back the
// pending one. The type is normalised here too, so a cheque that was settled with another type
// does not return with it.
ResultadoMovimento EstornaBaixaChequeIndividual(int empresa, const ChaveCheque& k, const cBaixaCheque* mostrado)
{
    const auto pendente = [](const cBaixaCheque& b) {
        cMovimentoCheque c = b.Cheque();
        c.TipoMovimento = tipoNormalizado(c.TipoMovimento);
        return c;
    };
    return resultado(kvt::records::MovimentaRegistro(daChave<cBaixaCheque>(empresa, k), mostrado, pendente));
}

baixa_cheque_individual::baixa_cheque_individual(QWidget* parent) : QDialog(parent)
{
    setObjectName(kTelaIndividual);
    setWindowTitle(QStringLiteral("Baixa de Cheque (Individual)"));

    mskDataInicial = kvt::shell::CampoData(this, "mskDataInicial");
    mskDataFinal = kvt::shell::CampoData(this, "mskDataFinal");
    cmdDataInicial = kvt::shell::Botao(this, "cmdDataInicial", QStringLiteral("..."));
    cmdDataFinal = kvt::shell::Botao(this, "cmdDataFinal", QStringLiteral("..."));
    // Without a focus policy the "..." buttons are skipped by Tab, and clicking one does not
    // itself take the focus from a date field. Leaving mskDataFinal reloads the grid, so this
    // matters.
    for (QPushButton* b : {cmdDataInicial, cmdDataFinal}) b->setFocusPolicy(Qt::NoFocus);
    optEmissao = new QRadioButton(QStringLiteral("Data de Emissão"), this);
    optEmissao->setObjectName(QStringLiteral("optEmissao"));
    optVencimento = new QRadioButton(QStringLiteral("Data de Vencimento"), this);
    optVencimento->setObjectName(QStringLiteral("optVencimento"));
    // The due date is the starting choice. Both buttons share the dialog as parent, so Qt keeps
    // them exclusive and CarregaGrade needs to test just one.
    optVencimento->setChecked(true);
    auto* topo = new QHBoxLayout;
    auto* rotuloInicial = new QLabel(QStringLiteral("Data &Inicial"), this);
    rotuloInicial->setBuddy(mskDataInicial);
    auto* rotuloFinal = new QLabel(QStringLiteral("Data &Final"), this);
    rotuloFinal->setBuddy(mskDataFinal);
    for (QWidget* w : std::initializer_list<QWidget*>{rotuloInicial, mskDataInicial, cmdDataInicial, rotuloFinal, mskDataFinal,
                                                      cmdDataFinal, optEmissao, optVencimento})
        topo->addWidget(w);
    topo->addStretch(1);

    MSFlexGrid = new QTableWidget(this);
    MSFlexGrid->setObjectName(QStringLiteral("MSFlexGrid"));
    MSFlexGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole rows are selected, one at a time, because EscolheCheque works on the current row
    // whatever cell was clicked.
    MSFlexGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFlexGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    kvt::shell::PreparaGrade(MSFlexGrid);
    MSFlexGrid->setWordWrap(true);
    MSFlexGrid->verticalHeader()->setVisible(false);

    // The two editable fields of the settlement sit in the same frame as the labels. Enabling or
    // disabling frmDados is therefore what opens or locks them.
    frmDados = new QGroupBox(this);
    frmDados->setObjectName(QStringLiteral("frmDados"));
    auto* dados = new QFormLayout(frmDados);
    lblDataEmissao = PainelCheque(frmDados, "lblDataEmissao");
    lblPeriodo = PainelCheque(frmDados, "lblPeriodo");
    lblTipoMovimento = PainelCheque(frmDados, "lblTipoMovimento");
    lblCpfCnpj = PainelCheque(frmDados, "lblCpfCnpj");
    lblCodigoFuncionario = PainelCheque(frmDados, "lblCodigoFuncionario");
    lblNomeFuncionario = PainelCheque(frmDados, "lblNomeFuncionario");
    lblValor = PainelCheque(frmDados, "lblValor");
    lblDataVencimento = PainelCheque(frmDados, "lblDataVencimento");
    lblEmitente = PainelCheque(frmDados, "lblEmitente");
    lblBanco = PainelCheque(frmDados, "lblBanco");
    lblAgencia = PainelCheque(frmDados, "lblAgencia");
    lblConta = PainelCheque(frmDados, "lblConta");
    lblNumeroCheque = PainelCheque(frmDados, "lblNumeroCheque");
    lblTelefone = PainelCheque(frmDados, "lblTelefone");
    lblIlha = PainelCheque(frmDados, "lblIlha");
    lblDataCustodia = PainelCheque(frmDados, "lblDataCustodia");
    mskDataBaixa = kvt::shell::CampoData(frmDados, "mskDataBaixa");
    txtPeriodoBaixa = kvt::shell::Campo(frmDados, "txtPeriodoBaixa");
    txtPeriodoBaixa->setMaximumWidth(60);
    auto* funcionario = new QHBoxLayout;
    funcionario->addWidget(lblCodigoFuncionario);
    funcionario->addWidget(lblNomeFuncionario, 1);
    dados->addRow(QStringLiteral("Data de emissão"), lblDataEmissao);
    dados->addRow(QStringLiteral("Período"), lblPeriodo);
    dados->addRow(QStringLiteral("Tipo do movimento"), lblTipoMovimento);
    dados->addRow(QStringLiteral("CPF / CNPJ"), lblCpfCnpj);
    dados->addRow(QStringLiteral("Funcionário (Vendedor)"), funcionario);
    dados->addRow(QStringLiteral("Valor do Cheque"), lblValor);
    dados->addRow(QStringLiteral("Data Vencimento"), lblDataVencimento);
    dados->addRow(QStringLiteral("Nome do Emitente"), lblEmitente);
    dados->addRow(QStringLiteral("Código do Banco"), lblBanco);
    dados->addRow(QStringLiteral("Código Agencia"), lblAgencia);
    dados->addRow(QStringLiteral("Número da Conta"), lblConta);
    dados->addRow(QStringLiteral("Número Cheque"), lblNumeroCheque);
    dados->addRow(QStringLiteral("Número do Telefone"), lblTelefone);
    dados->addRow(QStringLiteral("Ilha"), lblIlha);
    dados->addRow(QStringLiteral("Data da Custódia"), lblDataCustodia);
    dados->addRow(QStringLiteral("Data da Baixa"), mskDataBaixa);
    dados->addRow(QStringLiteral("Período da Baixa"), txtPeriodoBaixa);

    cmd_alterar = kvt::shell::Botao(this, "cmd_alterar", QStringLiteral("&Alterar"), QStringLiteral("F3"));
    cmd_pesquisa = kvt::shell::Botao(this, "cmd_pesquisa", QStringLiteral("&Pesquisa"), QStringLiteral("F5"));
    cmd_extornar = kvt::shell::Botao(this, "cmd_extornar", QStringLiteral("&Extornar"));
    cmd_sair = kvt::shell::Botao(this, "cmd_sair", QStringLiteral("&Sair"));
    cmd_ok = kvt::shell::Botao(this, "cmd_ok", QStringLiteral("&Ok"), QStringLiteral("F11"));
    cmd_cancelar = kvt::shell::Botao(this, "cmd_cancelar", QStringLiteral("&Cancelar"), QStringLiteral("F12"));
    frm_move = new QWidget(this);
    frm_move->setObjectName(QStringLiteral("frm_move"));
    auto* move = new QHBoxLayout(frm_move);
    move->setContentsMargins(0, 0, 0, 0);
    cmd_primeiro = kvt::shell::Botao(frm_move, "cmd_primeiro", QStringLiteral("|<"), QStringLiteral("F7"));
    cmd_anterior = kvt::shell::Botao(frm_move, "cmd_anterior", QStringLiteral("<"), QStringLiteral("F8"));
    cmd_proximo = kvt::shell::Botao(frm_move, "cmd_proximo", QStringLiteral(">"), QStringLiteral("F9"));
    cmd_ultimo = kvt::shell::Botao(frm_move, "cmd_ultimo", QStringLiteral(">|"), QStringLiteral("F10"));
    for (QPushButton* b : {cmd_primeiro, cmd_anterior, cmd_proximo, cmd_ultimo}) move->addWidget(b);
    auto* botoes = new QHBoxLayout;
    for (QWidget* b : std::initializer_list<QWidget*>{cmd_alterar, cmd_pesquisa, cmd_extornar, frm_move, cmd_ok, cmd_cancelar,
                                                      cmd_sair})
        botoes->addWidget(b);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(topo);
    raiz->addWidget(MSFlexGrid, 1);
    raiz->addWidget(frmDados);
    raiz->addLayout(botoes);
    resize(980, 760);

    // The wiring object is a child of the dialog and is destroyed with it. Losing the focus of
    // mskDataFinal is the event that refreshes the grid after the range is typed.
    auto* w = new kvt::shell::EventWiring(this);
    w->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .gotFocus(mskDataInicial, [this] { mskDataInicial_GotFocus(); })
        .keyPress(mskDataInicial, [this](int& k) { mskDataInicial_KeyPress(k); })
        .gotFocus(mskDataFinal, [this] { mskDataFinal_GotFocus(); })
        .keyPress(mskDataFinal, [this](int& k) { mskDataFinal_KeyPress(k); })
        .lostFocus(mskDataFinal, [this] { mskDataFinal_LostFocus(); })
        .gotFocus(mskDataBaixa, [this] { mskDataBaixa_GotFocus(); })
        .keyPress(mskDataBaixa, [this](int& k) { mskDataBaixa_KeyPress(k); })
        .keyPress(txtPeriodoBaixa, [this](int& k) { txtPeriodoBaixa_KeyPress(k); })
        .gotFocus(txtPeriodoBaixa, [this] { txtPeriodoBaixa->selectAll(); })
        .click(cmdDataInicial, [this] { cmdDataInicial_Click(); })
        .click(cmdDataFinal, [this] { cmdDataFinal_Click(); })
        .dblClick(MSFlexGrid, [this] { MSFlexGrid_DblClick(); })
        .keyDown(MSFlexGrid, [this](int& k, int s) { MSFlexGrid_KeyDown(k, s); })
        .keyPress(MSFlexGrid, [this](int& k) { MSFlexGrid_KeyPress(k); })
        .click(cmd_alterar, [this] { cmd_alterar_Click(); })
        .click(cmd_pesquisa, [this] { cmd_pesquisa_Click(); })
        .click(cmd_extornar, [this] { cmd_extornar_Click(); })
        .click(cmd_primeiro, [this] { cmd_primeiro_Click(); })
        .click(cmd_anterior, [this] { cmd_anterior_Click(); })
        .click(cmd_proximo, [this] { cmd_proximo_Click(); })
        .click(cmd_ultimo, [this] { cmd_ultimo_Click(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_cancelar, [this] { cmd_cancelar_Click(); })
        .uncheckedButton(cmd_cancelar)
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair);
}

void baixa_cheque_individual::Form_Load() { CentralizaForm(this); }

// The set-up runs once; later activations just restore the cursor, so coming back from the
// calendar, a search or a message does not disturb an edit in progress.
void baixa_cheque_individual::Form_Activate()
{
    QApplication::restoreOverrideCursor();
    if (ativada_) return;
    ativada_ = true;
    modo_ = QStringLiteral("0");
    Edicao();
    cmd_ok->hide();
    cmd_cancelar->hide();
    frmDados->setEnabled(false);
    // Both ends start on the day before gDataDef: with 01/03/2024 the range is 29/02/2024 to
    // 29/02/2024. The fields must be filled before CarregaGrade, which reads them.
    const QString ontem = DataCheque(gDataDef.addDays(-1));
    mskDataInicial->setText(ontem);
    mskDataFinal->setText(ontem);
    CarregaGrade();
    // The alter and reverse buttons act on a settled cheque, so browsing is opened only when the
    // company has one.
    if (baixa_.LocalizarUltimo(gEmpresa)) {
        MostraBaixa();
        Navegacao();
    }
    MSFlexGrid->setFocus();
}

// Changes the controls but not modo_; callers set the mode themselves. cmd_ok_Click depends on
// that, since it calls this before testing which operation to run.
void baixa_cheque_individual::Navegacao()
{
    for (QPushButton* b : {cmd_alterar, cmd_extornar, cmd_pesquisa, cmd_sair}) b->setEnabled(true);
    frm_move->show();
    cmd_ok->hide();
    cmd_cancelar->hide();
    frmDados->setEnabled(false);
}

// Ok and Cancel are left hidden even here, because this state also serves an empty screen. A
// caller that starts a real edit shows them and enables frmDados afterwards; calling this last
// would hide them again.
void baixa_cheque_individual::Edicao()
{
    for (QPushButton* b : {cmd_alterar, cmd_extornar, cmd_pesquisa, cmd_sair}) b->setEnabled(false);
    frm_move->hide();
    cmd_ok->hide();
    cmd_cancelar->hide();
}

// Rebuilds the grid from the pending cheques in the range, both ends included. A cheque settled or
// reversed shows up correctly only after this runs, so the handlers call it after each attempt to
// write.
void baixa_cheque_individual::CarregaGrade()
{
    kvt::shell::MontaGradePesquisa(MSFlexGrid, kGradeIndividual, true);
    // The column name is joined to the SQL text because a parameter cannot stand for an
    // identifier. It comes from two fixed literals, while the company and the dates are bound as
    // parameters.
    const QString coluna = optEmissao->isChecked() ? QStringLiteral("[Data de Emissao]") : QStringLiteral("[Data do Vencimento]");
    const kvt::db::Recordset rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT [Data de Emissao], [Data do Vencimento], Emitente, Valor, [Numero da Conta], [Numero do Cheque],"
                       " Periodo, Telefone, [CPF CNPJ], [Codigo do Vendedor], [Numero da Ilha], [Data da Custodia]"
                       " FROM Movimento_Cheque WHERE Empresa = ? AND ") +
            coluna + QStringLiteral(" >= ? AND ") + coluna +
            QStringLiteral(" <= ? ORDER BY Valor, [Data de Emissao], [Data do Vencimento]"),
        {gEmpresa, kvt::shell::DataDoCampo(mskDataInicial), kvt::shell::DataDoCampo(mskDataFinal)});
    // One empty row stays below the last cheque.
    MSFlexGrid->setRowCount(rs.count() + 1);
    // The blank row gets real items with empty text. With 3 cheques the grid has 4 rows and row 3
    // is blank; EscolheCheque recognises it by its empty first cell.
    for (int c = 0; c < int(std::size(kGradeIndividual)); ++c) MSFlexGrid->setItem(rs.count(), c, new QTableWidgetItem());
    for (int r = 0; r < rs.count(); ++r)
        for (int c = 0; c < int(std::size(kGradeIndividual)); ++c) {
            const kvt::db::Field f = rs.at(r, c);
            // Columns 0 and 1 are dates, 3 is the amount and 7 the telephone; the others are shown
            // trimmed. The account and cheque number read back by EscolheCheque are therefore the
            // trimmed ones.
            const QString t = c <= 1   ? DataCheque(f.toDate())
                              : c == 3 ? Format(f.toCurrency(), QStringLiteral("##,###,##0.00"))
                              : c == 7 ? FormataTelefone(f.toString())
                                       : f.toString().trimmed();
            auto* item = new QTableWidgetItem(t);
            item->setTextAlignment(kGradeIndividual[c].alinhamento | Qt::AlignVCenter);
            MSFlexGrid->setItem(r, c, item);
        }
    kvt::shell::AjustaGrade(MSFlexGrid);
    // Row 0 becomes current, so Enter picks the cheque of the lowest value. When nothing was
    // found, row 0 is the blank row and Enter does nothing.
    MSFlexGrid->setCurrentCell(0, 0);
}

// Clears the panel alone. chave_, baixa_ and the two shown copies keep their last values.
void baixa_cheque_individual::LimpaCampos()
{
    for (QLabel* l : {lblDataEmissao, lblPeriodo, lblTipoMovimento, lblCpfCnpj, lblCodigoFuncionario, lblNomeFuncionario, lblValor,
                      lblDataVencimento, lblEmitente, lblBanco, lblAgencia, lblConta, lblNumeroCheque, lblTelefone, lblIlha,
                      lblDataCustodia})
        l->clear();
    mskDataBaixa->setText(QStringLiteral("__/__/____"));
    txtPeriodoBaixa->clear();
}

// Serves pending and settled cheques alike, the settled one converted by Cheque(). The agency
// comes separately because a pending cheque has it inside BancoAgencia and a settled one in a
// field of its own.
void baixa_cheque_individual::MostraPainel(const cMovimentoCheque& c, const QString& agencia)
{
    // The key is taken from the record being shown, so Ok, alter and reverse act on the cheque on
    // the panel.
    chave_ = {c.DataEmissao, c.NumeroConta, c.NumeroCheque};
    lblDataEmissao->setText(DataCheque(c.DataEmissao));
    lblDataVencimento->setText(DataCheque(c.DataVencimento));
    lblPeriodo->setText(c.Periodo);
    lblIlha->setText(QString::number(c.NumeroIlha));
    const QString tipo = c.TipoMovimento.trimmed();
    lblTipoMovimento->setText(tipo == QLatin1String("1")   ? QStringLiteral("1 - Caixa de Combustíveis")
                              : tipo == QLatin1String("2") ? QStringLiteral("2 - Caixa de Óleo/Diversos")
                                                           : QStringLiteral("3 - Cheque Inclusão"));
    // Eleven characters are formatted as a CPF and fourteen as a CNPJ; a document of another
    // length appears as stored.
    const QString doc = c.CPFCNPJ.trimmed();
    lblCpfCnpj->setText(doc.size() == 11   ? FormataCpf(doc)
                        : doc.size() == 14 ? FormataCnpj(doc)
                                           : c.CPFCNPJ);
    lblValor->setText(Format(c.Valor, QStringLiteral("###,##0.00")));
    lblBanco->setText(c.BancoAgencia.left(3));
    lblAgencia->setText(agencia);
    lblConta->setText(c.NumeroConta);
    lblNumeroCheque->setText(c.NumeroCheque);
    lblEmitente->setText(c.Emitente);
    lblTelefone->setText(FormataTelefone(c.Telefone));
    lblDataCustodia->setText(DataCheque(c.DataCustodia));
    lblCodigoFuncionario->setText(QString::number(c.CodigoVendedor));
    // A seller who is not found leaves a notice in place of the name and does not prevent the
    // cheque from being shown.
    cFuncionario f;
    lblNomeFuncionario->setText(f.LocalizarCodigo(gEmpresa, c.CodigoVendedor) ? f.Nome
                                                                              : QStringLiteral("** Funcionário Não Cadastrado **"));
}

// Opens a settlement: keeps the row for the later comparison, proposes today and shift 1, and sets
// mode "1". The proposals overwrite whatever was typed, so a caller that wants to keep the typed
// values must save them first.
void baixa_cheque_individual::MostraCheque(const cMovimentoCheque& c)
{
    pendente_ = c;
    // The first three characters of BancoAgencia are the bank and the next four the agency:
    // "0011234" gives bank 001 and agency 1234.
    MostraPainel(c, c.BancoAgencia.mid(3, 4));
    mskDataBaixa->setText(Format(kvt::clock::today(), QStringLiteral("dd/mm/yyyy")));
    txtPeriodoBaixa->setText(QStringLiteral("1"));
    modo_ = QStringLiteral("1");
}

void baixa_cheque_individual::MostraBaixa()
{
    // The copy is separate because cmd_alterar_Click and cmd_extornar_Click read baixa_ again
    // before acting. Comparing with that fresh reading would hide a change the user has not seen.
    baixaMostrada_ = baixa_;
    MostraPainel(baixa_.Cheque(), baixa_.Agencia);
    mskDataBaixa->setText(baixa_.DataPagamento.isValid() ? DataCheque(baixa_.DataPagamento) : QStringLiteral("__/__/____"));
    txtPeriodoBaixa->setText(QString::number(baixa_.PeriodoPagamento));
    frmDados->setEnabled(false);
}

// Selects the two day digits of dd/mm/yyyy, so typing starts by replacing the day.
void baixa_cheque_individual::mskDataInicial_GotFocus() { mskDataInicial->setSelection(0, 2); }
void baixa_cheque_individual::mskDataFinal_GotFocus() { mskDataFinal->setSelection(0, 2); }
void baixa_cheque_individual::mskDataBaixa_GotFocus() { mskDataBaixa->setSelection(0, 2); }

// Enter goes from the first date to the last, then to the grid, and in the panel from date to
// shift to Ok. The key is zeroed once handled.
void baixa_cheque_individual::mskDataInicial_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    mskDataFinal->setFocus();
}

void baixa_cheque_individual::mskDataFinal_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    // Moving the focus away fires mskDataFinal_LostFocus, so Enter here also reloads the grid.
    MSFlexGrid->setFocus();
}

// Reloads even when the date was not changed, and the selection goes back to the first row.
void baixa_cheque_individual::mskDataFinal_LostFocus() { CarregaGrade(); }

void baixa_cheque_individual::mskDataBaixa_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    txtPeriodoBaixa->setFocus();
}

void baixa_cheque_individual::txtPeriodoBaixa_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    cmd_ok->setFocus();
}

void baixa_cheque_individual::cmdDataInicial_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList r = kvt::shell::EscolheNoCalendario(mskDataInicial->text());
    QApplication::restoreOverrideCursor();
    // The calendar may answer with one date or with two. value() gives an empty string for a
    // position that does not exist, so a cancelled choice leaves the fields as they were.
    if (!r.value(0).isEmpty()) mskDataInicial->setText(r.value(0));
    // With a second date the range is complete and the focus goes to the grid; with one date the
    // user still has to give the last.
    if (!r.value(1).isEmpty()) {
        mskDataFinal->setText(r.value(1));
        MSFlexGrid->setFocus();
    } else {
        mskDataFinal->setFocus();
    }
    gString.clear();
}

void baixa_cheque_individual::cmdDataFinal_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList r = kvt::shell::EscolheNoCalendario(mskDataFinal->text());
    QApplication::restoreOverrideCursor();
    // Two dates replace the whole range, while a single one goes to the last date and leaves the
    // first alone.
    if (!r.value(1).isEmpty()) {
        mskDataInicial->setText(r.value(0));
        mskDataFinal->setText(r.value(1));
    } else if (!r.value(0).isEmpty()) {
        mskDataFinal->setText(r.value(0));
    }
    MSFlexGrid->setFocus();
    gString.clear();
}

void baixa_cheque_individual::EscolheCheque()
{
    // A double click or Enter in the grid during an edit must not replace the cheque being edited.
    if (modo_ != QLatin1String("0")) return;
    const int r = MSFlexGrid->currentRow();
    const QTableWidgetItem* primeira = r >= 0 ? MSFlexGrid->item(r, 0) : nullptr;
    if (!primeira || primeira->text().isEmpty()) return;
    auto celula = [&](int c) { return MSFlexGrid->item(r, c) ? MSFlexGrid->item(r, c)->text() : QString(); };
    cMovimentoCheque c;
    // The cheque is read from the table again and not rebuilt from the cells, which lack some of
    // its columns. If it was settled elsewhere since the grid was loaded, it is not found and the
    // screen stays as it is.
    if (!c.LocalizarCodigo(gEmpresa, QDate::fromString(celula(0), QStringLiteral("dd/MM/yyyy")), celula(4), celula(5))) return;
    // Edicao hides Ok and Cancel, so it runs before they are shown. MostraCheque then changes the
    // mode to "1".
    Edicao();
    cmd_ok->show();
    cmd_cancelar->show();
    frmDados->setEnabled(true);
    MostraCheque(c);
    mskDataBaixa->setFocus();
}

void baixa_cheque_individual::AvisaAlterado()
{
    kvt::ui::MsgBox(kvt::records::TextoRegistroAlterado(), kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
}

void baixa_cheque_individual::MSFlexGrid_DblClick() { EscolheCheque(); }

// When the grid helper has used the key to move, the KeyPress that follows belongs to the same
// keystroke and must be dropped.
void baixa_cheque_individual::MSFlexGrid_KeyDown(int& keyCode, int)
{
    if (kvt::shell::AndaGradePeloTeclado(MSFlexGrid, keyCode)) pularDigito_ = true;
}

void baixa_cheque_individual::MSFlexGrid_KeyPress(int& keyAscii)
{
    // The flag is consumed by the first KeyPress, so the next key works as usual.
    if (pularDigito_) {
        pularDigito_ = false;
        keyAscii = 0;
        return;
    }
    // Enter (13) and the space bar (32) pick the cheque.
    if (keyAscii != 13 && keyAscii != 32) return;
    keyAscii = 0;
    EscolheCheque();
}

bool baixa_cheque_individual::ValidaCampos()
{
    const QString titulo = QStringLiteral("Atenção!");
    const QDate data = kvt::shell::DataDoCampo(mskDataBaixa);
    if (!data.isValid()) return kvt::shell::RecusaCampo(QStringLiteral("Informe a data da baixa."), mskDataBaixa, titulo);
    // The settlement may fall on the day of issue but not before it: for a cheque issued on 05/03,
    // the 4th is refused and the 5th accepted.
    if (data < chave_.emissao)
        return kvt::shell::RecusaCampo(QStringLiteral("A data da baixa deve ser maior ou igual a ") + lblDataEmissao->text() +
                                           QStringLiteral("."),
                                       mskDataBaixa, titulo);
    // A shift the company does not have is no shift of the settlement.
    const int periodo = txtPeriodoBaixa->text().trimmed().toInt();
    // With 3 shifts configured, 1 to 3 pass and 4 is refused. Empty or non-numeric text converts
    // to 0 and is refused as well.
    if (periodo <= 0 || periodo > LeConfiguracaoCheque(gEmpresa).periodos)
        return kvt::shell::RecusaCampo(QStringLiteral("Informe o período da baixado."), txtPeriodoBaixa, titulo);
    return true;
}

void baixa_cheque_individual::Erro(const QString& texto) { kvt::ui::MsgBox(texto, kvt::ui::vbInformation, kIntegridadeIndividual); }

// Runs the operation that modo_ stands for, then shows the settled row as stored. A settlement
// that met a changed cheque leaves earlier, either to continue the edit or to give it up; the
// other outcomes share the reload at the end.
void baixa_cheque_individual::cmd_ok_Click()
{
    if (modo_ == QLatin1String("0")) return;
    if (!ValidaCampos()) return;
    // The controls return to browsing before the write. This locks the frame, but the date and
    // shift can still be read from the fields below.
    Navegacao();
    const QDate data = kvt::shell::DataDoCampo(mskDataBaixa);
    const int periodo = txtPeriodoBaixa->text().trimmed().toInt();
    if (modo_ == QLatin1String("1")) {
        switch (BaixaChequeIndividual(gEmpresa, chave_, data, periodo, &pendente_)) {
        case ResultadoMovimento::Feito: break;
        case ResultadoMovimento::Alterado: {
            // The cheque as stored now goes back on the panel, the typed settlement kept.
            AvisaAlterado();
            CarregaGrade();
            cMovimentoCheque c;
            if (c.LocalizarCodigo(gEmpresa, chave_.emissao, chave_.conta, chave_.cheque)) {
                // MostraCheque will propose today and shift 1 again, so the typed texts are saved
                // before it and put back after it. It also renews pendente_, and a second Ok is
                // compared with the row now on the panel.
                const QString dataDigitada = mskDataBaixa->text();
                const QString periodoDigitado = txtPeriodoBaixa->text();
                Edicao();
                cmd_ok->show();
                cmd_cancelar->show();
                frmDados->setEnabled(true);
                MostraCheque(c);
                mskDataBaixa->setText(dataDigitada);
                txtPeriodoBaixa->setText(periodoDigitado);
                mskDataBaixa->setFocus();
                // Leaves with mode "1" still set, so the settlement stays open; the common ending
                // would close it.
                return;
            }
            // The pending cheque is no longer there, so there is nothing left to settle. The edit
            // is closed and the last settled cheque takes its place.
            modo_ = QStringLiteral("0");
            cmd_ultimo_Click();
            MSFlexGrid->setFocus();
            return;
        }
        case ResultadoMovimento::NaoExcluiu: Erro(QStringLiteral("Não foi possível excluir este registro!")); break;
        default: Erro(QStringLiteral("Não foi possível incluir este registro!")); break;
        }
    } else {
        // Mode "2". After the warning about a changed row the code goes on to the common reload,
        // which shows the stored values, and the typed ones are dropped.
        switch (AlteraBaixaChequeIndividual(gEmpresa, chave_, data, periodo, &baixaMostrada_)) {
        case ResultadoMovimento::Feito: break;
        case ResultadoMovimento::Alterado: AvisaAlterado(); break;
        default: Erro(QStringLiteral("Não foi possível alterar este registro!")); break;
        }
    }
    CarregaGrade();
    // A settlement that succeeded is found here under the key it had while pending. After one that
    // failed, the lookup may fail too and a second message appears.
    if (baixa_.LocalizarCodigo(gEmpresa, chave_.emissao, chave_.conta, chave_.cheque)) MostraBaixa();
    else Erro(QStringLiteral("Não foi possível localizar o registro!"));
    modo_ = QStringLiteral("0");
    MSFlexGrid->setFocus();
}

// Reads the settled cheque again to make sure it still exists, without renewing baixaMostrada_ or
// the panel. Ok then compares the stored row with what the user was looking at when the edit
// began.
void baixa_cheque_individual::cmd_alterar_Click()
{
    modo_ = QStringLiteral("2");
    if (!baixa_.LocalizarCodigo(gEmpresa, chave_.emissao, chave_.conta, chave_.cheque)) {
        modo_ = QStringLiteral("0");
        kvt::ui::MsgBox(QStringLiteral("Erro de verificação."));
        return;
    }
    Edicao();
    cmd_ok->show();
    cmd_cancelar->show();
    frmDados->setEnabled(true);
    cmd_ok->setFocus();
}

void baixa_cheque_individual::cmd_extornar_Click()
{
    // This reading just confirms that the settled row exists; the reversal itself is checked
    // against baixaMostrada_.
    if (!baixa_.LocalizarCodigo(gEmpresa, chave_.emissao, chave_.conta, chave_.cheque)) return;
    if (kvt::ui::MsgBox(QStringLiteral("Deseja realmente extornar esta baixa?"),
                        kvt::ui::vbYesNo + kvt::ui::vbQuestion + kvt::ui::vbDefaultButton2,
                        QStringLiteral("Exclusão de Registro!")) != kvt::ui::vbYes)
        return;
    switch (EstornaBaixaChequeIndividual(gEmpresa, chave_, &baixaMostrada_)) {
    case ResultadoMovimento::Feito: break;
    case ResultadoMovimento::Alterado:
        AvisaAlterado();
        // Putting the stored row on the panel renews baixaMostrada_, so the user can look at it
        // and try the reversal again.
        if (baixa_.LocalizarCodigo(gEmpresa, chave_.emissao, chave_.conta, chave_.cheque)) MostraBaixa();
        CarregaGrade();
        return;
    case ResultadoMovimento::NaoExcluiu: Erro(QStringLiteral("Não foi possível excluir este registro!")); break;
    default: Erro(QStringLiteral("Não foi possível incluir este registro!")); break;
    }
    // The reversed cheque is no longer a settled one, so the panel moves to the last that remains,
    // or is cleared when there is none. The grid then lists the cheque again if its date lies in
    // the range.
    cmd_ultimo_Click();
    CarregaGrade();
}

// Takes the key chosen in the search screen through gString, which is emptied first so that
// leaving without a choice can be recognised.
void baixa_cheque_individual::cmd_pesquisa_Click()
{
    gString.clear();
    kvt::shell::AbreFormulario(QStringLiteral("consulta_cheque_baixado"), true);
    if (gString.isEmpty()) return;
    // Elements in a braced list are evaluated from left to right, so the three parts are taken in
    // the order issue date, account, cheque number.
    chave_ = {QDate::fromString(RetiraGString(1), QStringLiteral("dd/MM/yyyy")), RetiraGString(2), RetiraGString(3)};
    gString.clear();
    if (baixa_.LocalizarCodigo(gEmpresa, chave_.emissao, chave_.conta, chave_.cheque)) {
        MostraBaixa();
        cmd_alterar->setFocus();
    } else {
        LimpaCampos();
        kvt::ui::MsgBox(QStringLiteral("Registro não encontrado!"), kvt::ui::vbInformation, QStringLiteral("Erro de Integridade!"));
    }
}

void baixa_cheque_individual::cmd_primeiro_Click()
{
    if (baixa_.LocalizarPrimeiro(gEmpresa)) {
        MostraBaixa();
        // Focus goes to the one direction that still makes sense from the first record;
        // cmd_ultimo_Click does the opposite.
        cmd_proximo->setFocus();
    } else {
        kvt::ui::MsgBox(QStringLiteral("Cliente não tem baixa."), kvt::ui::vbInformation, QStringLiteral("Erro de Verificação!"));
    }
}

void baixa_cheque_individual::cmd_anterior_Click()
{
    // Moves from the row baixa_ holds at the moment, not from chave_. At the start of the table
    // the panel stays as it was and the focus turns to the other direction.
    if (baixa_.LocalizarAnterior()) {
        MostraBaixa();
    } else {
        kvt::ui::MsgBox(QStringLiteral("Início de Arquivo."), kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
        cmd_proximo->setFocus();
    }
}

void baixa_cheque_individual::cmd_proximo_Click()
{
    if (baixa_.LocalizarProximo()) {
        MostraBaixa();
    } else {
        kvt::ui::MsgBox(QStringLiteral("Fim de Arquivo."), kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
        cmd_anterior->setFocus();
    }
}

// Besides its button, this serves cmd_ok_Click and cmd_extornar_Click when the cheque they were
// working on is gone.
void baixa_cheque_individual::cmd_ultimo_Click()
{
    if (baixa_.LocalizarUltimo(gEmpresa)) {
        MostraBaixa();
        cmd_anterior->setFocus();
    } else {
        kvt::ui::MsgBox(QStringLiteral("Não existe cheque baixado a ser mostrado!."), kvt::ui::vbInformation,
                        QStringLiteral("Erro de Verificação!"));
        LimpaCampos();
    }
}

// Drops the edit and shows the last settled cheque, which need not be the one being altered. With
// none settled, the other buttons stay disabled and Exit is enabled by hand, because Edicao
// disables it too.
void baixa_cheque_individual::cmd_cancelar_Click()
{
    if (baixa_.LocalizarUltimo(gEmpresa)) {
        Navegacao();
        MostraBaixa();
        cmd_alterar->setFocus();
    } else {
        Edicao();
        cmd_sair->setEnabled(true);
        LimpaCampos();
    }
    // Returning to "0" is what lets EscolheCheque accept a cheque from the grid again.
    modo_ = QStringLiteral("0");
    MSFlexGrid->setFocus();
}

// Function keys work only without Shift, Ctrl or Alt and follow the mode: F3, F5 and F7 to F10
// while browsing, F11 and F12 while editing.
void baixa_cheque_individual::Form_KeyDown(int& keyCode, int shift)
{
    if (shift != 0) return;
    const bool navegando = modo_ == QLatin1String("0");
    QPushButton* b = nullptr;
    switch (keyCode) {
    case kvt::shell::vbKeyF3: b = navegando ? cmd_alterar : nullptr; break;
    case kvt::shell::vbKeyF5: b = navegando ? cmd_pesquisa : nullptr; break;
    case kvt::shell::vbKeyF7: b = navegando ? cmd_primeiro : nullptr; break;
    case kvt::shell::vbKeyF8: b = navegando ? cmd_anterior : nullptr; break;
    case kvt::shell::vbKeyF9: b = navegando ? cmd_proximo : nullptr; break;
    case kvt::shell::vbKeyF10: b = navegando ? cmd_ultimo : nullptr; break;
    case kvt::shell::vbKeyF11: b = navegando ? nullptr : cmd_ok; break;
    case kvt::shell::vbKeyF12: b = navegando ? nullptr : cmd_cancelar; break;
    default: return;
    }
    // A key of the other mode is consumed without effect: F3 during an edit clicks nothing. Keys
    // outside the list left earlier with their code untouched.
    keyCode = 0;
    if (b) kvt::shell::clickByKey(b);
}

void baixa_cheque_individual::cmd_sair_Click() { kvt::shell::EventWiring::of(this)->unloadMe(); }

}  // namespace kvt::cheques
