#include "staff/movimento_falta_funcionario.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <map>
#include <stdexcept>

namespace kvt::staff {

using kvt::shell::Verificacao;

namespace {

const QString kAtencao = QStringLiteral("Atenção!");
const QString kTabela = QStringLiteral("Movimento_Falta_Funcionario");

template <class W>
W* controle(QWidget* pai, const char* nome)
{
    auto* w = new W(pai);
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

bool enter(int& keyAscii)
{
    if (keyAscii != kvt::shell::vbKeyReturn) return false;
    keyAscii = 0;
    return true;
}

QString tipoTexto(int tipo)
{
    return tipo == 1 ? QStringLiteral("Meio Período") : tipo == 2 ? QStringLiteral("Período Integral") : QString();
}

}  // namespace

movimento_falta_funcionario::movimento_falta_funcionario(QWidget* parent)
    : TelaCadastro(QStringLiteral("movimento_falta_funcionario"), parent)
{
    setGravaAuditoria(false);   // the screen writes no audit rows
    setWindowTitle(QStringLiteral("Movimento de Faltas de Funcionários"));
    cmd_pesquisa->hide();   // this screen has no lookup: the grid lists the absences

    fra_dados = controle<QGroupBox>(this, "fra_dados");
    msk_data = kvt::shell::CampoData(fra_dados, "msk_data");
    dbcbo_funcionario = controle<QComboBox>(fra_dados, "dbcbo_funcionario");
    fra_tipo_falta = controle<QGroupBox>(fra_dados, "fra_tipo_falta");
    fra_tipo_falta->setTitle(QStringLiteral("Tipo de Falta"));
    opt_meio_periodo = controle<QRadioButton>(fra_tipo_falta, "opt_meio_periodo");
    opt_meio_periodo->setText(QStringLiteral("&Meio Período"));
    opt_periodo_integral = controle<QRadioButton>(fra_tipo_falta, "opt_periodo_integral");
    opt_periodo_integral->setText(QStringLiteral("Período &Integral"));
    chk_abonada = controle<QCheckBox>(fra_dados, "chk_abonada");
    chk_abonada->setText(QStringLiteral("Abonada"));
    chk_justificada = controle<QCheckBox>(fra_dados, "chk_justificada");
    chk_justificada->setText(QStringLiteral("Justificada"));
    txt_motivo = controle<QLineEdit>(fra_dados, "txt_motivo");
    txt_motivo->setMaxLength(100);
    grid_falta = controle<QTableWidget>(this, "grid_falta");
    grid_falta->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_falta->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_falta->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_falta->verticalHeader()->hide();
    kvt::shell::PreparaGrade(grid_falta);

    auto* tipos = new QHBoxLayout(fra_tipo_falta);
    tipos->addWidget(opt_meio_periodo);
    tipos->addWidget(opt_periodo_integral);
    auto* g = new QGridLayout(fra_dados);
    auto rotulo = [&](const char* texto, QWidget* w, int linha) {
        auto* l = new QLabel(QString::fromUtf8(texto), fra_dados);
        l->setBuddy(w);
        g->addWidget(l, linha, 0);
    };
    rotulo("Data", msk_data, 0);
    g->addWidget(msk_data, 0, 1);
    rotulo("Funcionário", dbcbo_funcionario, 1);
    g->addWidget(dbcbo_funcionario, 1, 1, 1, 2);
    g->addWidget(fra_tipo_falta, 2, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Situação da falta"), fra_dados), 3, 0);
    auto* situacao = new QHBoxLayout;
    situacao->addWidget(chk_abonada);
    situacao->addWidget(chk_justificada);
    situacao->addStretch();
    g->addLayout(situacao, 3, 1, 1, 2);
    rotulo("Motivo", txt_motivo, 4);
    g->addWidget(txt_motivo, 4, 1, 1, 2);
    g->setColumnStretch(2, 1);
    areaCampos()->addWidget(fra_dados);
    areaCampos()->addWidget(grid_falta, 1);
    setTabOrder(msk_data, dbcbo_funcionario);
    setTabOrder(dbcbo_funcionario, opt_meio_periodo);
    setTabOrder(opt_meio_periodo, opt_periodo_integral);
    setTabOrder(opt_periodo_integral, chk_abonada);
    setTabOrder(chk_abonada, chk_justificada);
    setTabOrder(chk_justificada, txt_motivo);
    resize(720, 520);

    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .keyPress(dbcbo_funcionario, [this](int& k) { dbcbo_funcionario_KeyPress(k); })
        .lostFocus(dbcbo_funcionario, [this] { dbcbo_funcionario_LostFocus(); })
        .keyPress(opt_meio_periodo, [this](int& k) { opt_meio_periodo_KeyPress(k); })
        .keyPress(opt_periodo_integral, [this](int& k) { opt_periodo_integral_KeyPress(k); })
        .keyPress(chk_abonada, [this](int& k) { chk_abonada_KeyPress(k); })
        .keyPress(chk_justificada, [this](int& k) { chk_justificada_KeyPress(k); })
        .keyPress(txt_motivo, [this](int& k) { txt_motivo_KeyPress(k); })
        .click(grid_falta, [this] { grid_falta_Click(); });

    CentralizaForm(this);
    CarregaFuncionarios();
    MontaGrade();
}

void movimento_falta_funcionario::CarregaFuncionarios()
{
    const int escolhido = funcionarioDaLista();
    dbcbo_funcionario->clear();
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM Funcionario WHERE Empresa = ? AND Situacao = ? ORDER BY Nome"),
        {gEmpresa, QStringLiteral("A")});
    for (int i = 0; i < rs.count(); ++i) dbcbo_funcionario->addItem(rs.at(i, 1).toString(), rs.at(i, 0).toInt());
    dbcbo_funcionario->setCurrentIndex(dbcbo_funcionario->findData(escolhido));
}

int movimento_falta_funcionario::funcionarioDaLista() const
{
    return dbcbo_funcionario->currentIndex() < 0 ? 0 : dbcbo_funcionario->currentData().toInt();
}

// Every activation reloads the employees; the first one leaves the focus on Novo.
void movimento_falta_funcionario::Form_Activate()
{
    CarregaFuncionarios();
    if (!primeiraAtivacao_) return;
    primeiraAtivacao_ = false;
    if (temRegistro()) MostraRegistro();
    cmd_novo->setFocus();
}

void movimento_falta_funcionario::MontaGrade()
{
    std::map<int, QString> nomes;
    const auto funcionarios = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM Funcionario WHERE Empresa = ? ORDER BY Codigo"), {gEmpresa});
    for (int i = 0; i < funcionarios.count(); ++i) nomes[funcionarios.at(i, 0).toInt()] = funcionarios.at(i, 1).toString();

    grid_falta->clear();
    grid_falta->setColumnCount(4);
    grid_falta->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Nome do Funcionário"),
                                           QStringLiteral("Tipo de Falta"), QStringLiteral("Motivo da Falta")});
    const int larguras[] = {1000, 3000, 1500, 2500};
    for (int c = 0; c < 4; ++c) grid_falta->setColumnWidth(c, larguras[c] / 15);
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Data, [Codigo do Funcionario], [Tipo de Falta], Motivo FROM ") + kTabela +
            QStringLiteral(" WHERE Empresa = ? ORDER BY Data, [Codigo do Funcionario]"),
        {gEmpresa});
    grid_falta->setRowCount(rs.count());
    const Qt::Alignment esquerda = Qt::AlignLeft | Qt::AlignVCenter;
    for (int r = 0; r < rs.count(); ++r) {
        const QDate data = rs.at(r, 0).toDate();
        const int codigo = rs.at(r, 1).toInt();
        const auto nome = nomes.find(codigo);
        const QString textos[] = {Format(data, QStringLiteral("dd/mm/yyyy")), nome != nomes.end() ? nome->second : QString(),
                                  tipoTexto(rs.at(r, 2).toInt()), rs.at(r, 3).toString()};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(textos[c]);
            item->setTextAlignment(c == 0 ? Qt::AlignCenter : esquerda);
            if (c == 0) {
                item->setData(Qt::UserRole, data);
                item->setData(Qt::UserRole + 1, codigo);
            }
            grid_falta->setItem(r, c, item);
        }
    }
    kvt::shell::AjustaGrade(grid_falta);
}

bool movimento_falta_funcionario::BuscaRegistro(const QDate& data, int funcionario)
{
    return falta_.LocalizarCodigo(gEmpresa, data, funcionario);
}

bool movimento_falta_funcionario::LocalizaRegistro(Movimento movimento)
{
    const bool silencioso = ultimoSilencioso_ && movimento == Movimento::Ultimo;
    if (movimento == Movimento::Ultimo) ultimoSilencioso_ = false;
    // First and last say so when the company has none; on an empty table they do nothing.
    const auto semRegistros = [this, silencioso] {
        if (silencioso || gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM ") + kTabela).toInt() == 0) return;
        kvt::ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), kvt::ui::vbInformation,
                        QStringLiteral("Erro de Verificação!"));
    };
    switch (movimento) {
    case Movimento::Primeiro:
        if (falta_.LocalizarPrimeiro(gEmpresa)) {
            cmd_proximo->setFocus();
            return true;
        }
        semRegistros();
        return false;
    case Movimento::Ultimo:
        if (falta_.LocalizarUltimo(gEmpresa)) {
            if (!silencioso) cmd_anterior->setFocus();
            return true;
        }
        semRegistros();
        return false;
    case Movimento::Anterior:
        if (!temRegistro()) return false;
        if (falta_.LocalizarAnterior()) return true;
        kvt::ui::MsgBox(QStringLiteral("Início de Arquivo."), kvt::ui::vbExclamation, kAtencao);
        cmd_proximo->setFocus();
        return false;
    case Movimento::Proximo:
        if (!temRegistro()) return false;
        if (falta_.LocalizarProximo()) return true;
        kvt::ui::MsgBox(QStringLiteral("Fim de Arquivo."), kvt::ui::vbExclamation, kAtencao);
        cmd_anterior->setFocus();
        return false;
    }
    return false;
}

void movimento_falta_funcionario::LimpaCampos()
{
    msk_data->clear();
    dbcbo_funcionario->setCurrentIndex(-1);
    opt_meio_periodo->setChecked(true);
    chk_abonada->setChecked(false);
    chk_justificada->setChecked(false);
    txt_motivo->clear();
}

void movimento_falta_funcionario::MostraRegistro()
{
    msk_data->setText(Format(falta_.Data, QStringLiteral("dd/mm/yyyy")));
    // An employee no longer active is not in the list: the list shows no name.
    dbcbo_funcionario->setCurrentIndex(dbcbo_funcionario->findData(falta_.CodigoFuncionario));
    (falta_.TipoFalta == 2 ? opt_periodo_integral : opt_meio_periodo)->setChecked(true);
    chk_abonada->setChecked(falta_.Abonada == 1);
    chk_justificada->setChecked(falta_.Justificada == 1);
    txt_motivo->setText(falta_.Motivo);
    fra_dados->setEnabled(false);
}

void movimento_falta_funcionario::HabilitaCampos(bool habilita, bool novo)
{
    fra_dados->setEnabled(habilita);
    grid_falta->setEnabled(!habilita);
    for (QPushButton* b : {cmd_primeiro, cmd_anterior, cmd_proximo, cmd_ultimo}) b->setVisible(!habilita);
    cmd_ok->setVisible(habilita);
    cmd_cancelar->setVisible(habilita);
    if (!habilita) {
        // Once the buttons are set: Novo after a save, Alterar after a cancel that shows an absence.
        const bool gravou = gravou_;
        gravou_ = false;
        if (isVisible())
            QMetaObject::invokeMethod(
                this, [this, gravou] { (!gravou && cmd_alterar->isEnabled() ? cmd_alterar : cmd_novo)->setFocus(); },
                Qt::QueuedConnection);
        return;
    }
    if (novo) msk_data->setFocus();
    else (opt_periodo_integral->isChecked() ? opt_periodo_integral : opt_meio_periodo)->setFocus();
}

bool movimento_falta_funcionario::Duplicada(const QDate& data, int funcionario) const
{
    if (estado() == Estado::Alterando && temRegistro() && data == falta_.Data && funcionario == falta_.CodigoFuncionario)
        return false;
    cMovimentoFaltaFuncionario outra;
    return outra.LocalizarCodigo(gEmpresa, data, funcionario);
}

void movimento_falta_funcionario::msk_data_KeyPress(int& keyAscii)
{
    if (enter(keyAscii)) dbcbo_funcionario->setFocus();
}

void movimento_falta_funcionario::dbcbo_funcionario_KeyPress(int& keyAscii)
{
    if (enter(keyAscii)) (opt_periodo_integral->isChecked() ? opt_periodo_integral : opt_meio_periodo)->setFocus();
}

void movimento_falta_funcionario::dbcbo_funcionario_LostFocus()
{
    if (estado() == Estado::Navegando || funcionarioDaLista() <= 0) return;
    const QDate data = kvt::shell::DataDoCampo(msk_data);
    if (!data.isValid() || !Duplicada(data, funcionarioDaLista())) return;
    kvt::ui::MsgBox(QStringLiteral("Registro jâ Cadastrado"), kvt::ui::vbExclamation, kAtencao);
    dbcbo_funcionario->setFocus();
}

void movimento_falta_funcionario::opt_meio_periodo_KeyPress(int& keyAscii)
{
    if (enter(keyAscii)) chk_abonada->setFocus();
}

void movimento_falta_funcionario::opt_periodo_integral_KeyPress(int& keyAscii)
{
    if (enter(keyAscii)) chk_abonada->setFocus();
}

void movimento_falta_funcionario::chk_abonada_KeyPress(int& keyAscii)
{
    if (enter(keyAscii)) txt_motivo->setFocus();
}

void movimento_falta_funcionario::chk_justificada_KeyPress(int& keyAscii)
{
    if (enter(keyAscii)) txt_motivo->setFocus();
}

void movimento_falta_funcionario::txt_motivo_KeyPress(int& keyAscii)
{
    if (enter(keyAscii)) cmd_ok->setFocus();
}

// A row of the grid chosen while browsing shows that absence.
void movimento_falta_funcionario::grid_falta_Click()
{
    if (estado() != Estado::Navegando) return;
    const int r = grid_falta->currentRow();
    const QTableWidgetItem* item = r >= 0 ? grid_falta->item(r, 0) : nullptr;
    if (!item) return;
    if (BuscaRegistro(item->data(Qt::UserRole).toDate(), item->data(Qt::UserRole + 1).toInt())) registroCarregado(true);
}

Verificacao movimento_falta_funcionario::VerificaCampos()
{
    const QDate data = kvt::shell::DataDoCampo(msk_data);
    if (!data.isValid()) return {QStringLiteral("Informe a data."), kAtencao, msk_data};
    if (funcionarioDaLista() <= 0) return {QStringLiteral("Escolha o funcionário."), kAtencao, dbcbo_funcionario};
    if (!opt_meio_periodo->isChecked() && !opt_periodo_integral->isChecked())
        return {QStringLiteral("Escolha o tipo de falta."), kAtencao, opt_meio_periodo};
    if (txt_motivo->text().trimmed().isEmpty()) return {QStringLiteral("Informe o motivo."), kAtencao, txt_motivo};
    if (chk_abonada->isChecked() && chk_justificada->isChecked())
        return {QStringLiteral("A situação da falta não pode ser abonada e justificada."), kAtencao, chk_abonada};
    // One absence per employee and day: told before anything is written.
    if (Duplicada(data, funcionarioDaLista()))
        return {QStringLiteral("Movimento já Cadastrado!"), QStringLiteral("Erro na Tabela: ") + kTabela.toUpper(),
                dbcbo_funcionario};
    return Verificacao::ok();
}

bool movimento_falta_funcionario::GravaRegistro(bool novo)
{
    gravou_ = false;
    cMovimentoFaltaFuncionario f;
    f.Empresa = gEmpresa;
    f.Data = kvt::shell::DataDoCampo(msk_data);
    f.CodigoFuncionario = funcionarioDaLista();
    f.TipoFalta = opt_meio_periodo->isChecked() ? 1 : 2;
    f.Abonada = chk_abonada->isChecked() ? 1 : 0;
    f.Justificada = chk_justificada->isChecked() ? 1 : 0;
    f.Motivo = txt_motivo->text();
    const bool feito = novo ? f.Incluir() : f.AlterarDe(gEmpresa, falta_.Data, falta_.CodigoFuncionario);
    // Another workstation may have written the same day and employee since the check.
    if (!feito && Duplicada(f.Data, f.CodigoFuncionario))
        throw std::runtime_error(QStringLiteral("Movimento já Cadastrado!").toStdString());
    if (!feito) return false;
    falta_ = f;
    gravou_ = true;
    MontaGrade();
    return true;
}

bool movimento_falta_funcionario::ExcluiRegistro()
{
    if (!kvt::shell::DataDoCampo(msk_data).isValid()) return false;
    if (!falta_.Excluir(gEmpresa, falta_.Data, falta_.CodigoFuncionario)) return false;
    ultimoSilencioso_ = true;   // the company's last absence left is shown without a word
    MontaGrade();
    return true;
}

QString movimento_falta_funcionario::DescricaoRegistro() const
{
    return QStringLiteral("Data: ") + msk_data->text() + QStringLiteral(" Funcionario: ") +
           QString::number(funcionarioDaLista()) + QStringLiteral(" Motivo: ") + txt_motivo->text();
}

}  // namespace kvt::staff
