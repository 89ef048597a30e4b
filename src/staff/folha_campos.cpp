/*
 * Gives the payroll screens their common widgets, key handling, field checks and employee lookups
 * as free functions. They keep no state of their own: they work on the widgets and engine passed
 * in and on the globals for the connection, company, city and calendar answer. The checks made on
 * leaving a field tell the problem themselves, put the focus back and answer false, so a caller
 * just has to stop there.
 */
#include "staff/folha_campos.h"

#include "platform/ui.h"
#include "records/cFuncionario.h"
#include "shell/kvt_variaveis_globais.h"
#include "staff/motor_folha.h"
#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/varneto_calendario.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::staff {

QPushButton* BotaoCalendario(QWidget* pai, const char* nome)
{
    auto* b = new QPushButton(QStringLiteral("..."), pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

QGridLayout* GradeDeCampos(QWidget* pai, std::initializer_list<std::pair<const char*, QWidget*>> campos)
{
    auto* grade = new QGridLayout;
    int linha = 0;
    for (const auto& [rotulo, campo] : campos) {
        auto* l = new QLabel(QString::fromUtf8(rotulo), pai);
        l->setBuddy(campo);
        grade->addWidget(l, linha, 0);
        grade->addWidget(campo, linha, 1);
        ++linha;
    }
    grade->setColumnStretch(1, 1);
    return grade;
}

QLineEdit* CampoMes(QWidget* pai, const char* nome)
{
    auto* c = new QLineEdit(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setInputMask(QStringLiteral("99/9999"));
    return c;
}

QString MesDoCampo(const QLineEdit* campo)
{
    const QString t = campo->text();
    // With an input mask, text() drops the blanks, so a half-typed month is shorter than 7
    // characters and is refused here.
    if (t.size() != 7 || t[2] != u'/') return {};
    bool okMes = false, okAno = false;
    const int mes = t.left(2).toInt(&okMes);
    t.mid(3, 4).toInt(&okAno);
    // Months 13 and 14 pass as well: "03/2005" gives "200503" and "14/2005" gives "200514", while
    // "15/2005" gives an empty string. With the year first, these strings sort in order of time.
    if (!okMes || !okAno || mes < 1 || mes > 14) return {};
    return t.mid(3, 4) + t.left(2);
}

namespace {

QString DataEscolhida(const QString& atual)
{
    const QString data = kvt::shell::EscolheNoCalendario(atual).value(0);
    // Reset after the calendar closes whether or not a date was chosen, so both calendar functions
    // leave the global in the same state.
    gString = QStringLiteral(" ");
    return data;
}

}  // namespace

bool ConfereChecagens(std::initializer_list<Checagem> checagens)
{
    for (const Checagem& c : checagens) {
        if (!c.falha) continue;
        // Leaves at the first failure, so at most one message appears and one field gets the
        // focus.
        return kvt::shell::RecusaCampo(QString::fromUtf8(c.mensagem), c.foco);
    }
    return true;
}

void CaixaValorKeyPress(int& keyAscii)
{
    if (keyAscii == '.') keyAscii = ',';
}

bool CaixaValorLostFocus(QLineEdit* caixa, const QString& formato)
{
    // An empty box may be left without complaint; a screen that needs the amount tests it with
    // ValorAcimaDeZero.
    if (caixa->text().trimmed().isEmpty()) return true;
    return kvt::shell::ConfereCaixaValor(caixa, formato, QStringLiteral("Informe o valor."));
}

bool ValorAcimaDeZero(const QLineEdit* caixa)
{
    // A text that is no amount counts as zero here, so it fails just like an empty box or a typed
    // 0.
    return kvt::shell::ValorDaCaixa(caixa).value_or(kvt::Currency()) > kvt::Currency();
}

bool EnterPara(int& keyAscii, QWidget* proximo)
{
    if (keyAscii != kvt::shell::vbKeyReturn) return false;
    keyAscii = 0;
    proximo->setFocus();
    return true;
}

void MesDoCalendario(QLineEdit* campo)
{
    const QString data = DataEscolhida(campo->text());
    // From "05/03/2005" the seven characters at position 3 are "03/2005". An empty or shorter
    // answer leaves the box as it was.
    if (data.size() >= 10) campo->setText(data.mid(3, 7));
}

void DataDoCalendario(QLineEdit* campo)
{
    const QString data = DataEscolhida(campo->text());
    if (!data.isEmpty()) campo->setText(data);
}

QString LocalEData(const QDate& data)
{
    QString mes;
    NomeMes(data.toString(QStringLiteral("dd/MM/yyyy")), mes);
    return gCidadeEmpresa + QStringLiteral(", ") + data.toString(QStringLiteral("dd")) + QStringLiteral(" de ") +
           mes.trimmed() + QStringLiteral(" de ") + data.toString(QStringLiteral("yyyy")) + u'.';
}

void ListaComNomeRecebeFoco(QLineEdit* caixa) { caixa->hide(); }

void ListaComNomePerdeFoco(QComboBox* lista, QLineEdit* caixa, QWidget* proximo)
{
    // Shown before the branch because the box is needed either way: to display the chosen name or
    // to receive a typed one.
    caixa->show();
    if (lista->currentIndex() >= 0) {
        caixa->setText(lista->currentText());
        proximo->setFocus();
        return;
    }
    caixa->clear();
    caixa->setFocus();
}

void CarregaListaFuncionarios(QComboBox* lista, int empresa, bool comSalario)
{
    lista->clear();
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM Funcionario WHERE Empresa = ? AND Situacao = ?") +
            (comSalario ? QStringLiteral(" AND [Salario Base] > 0") : QString()) + QStringLiteral(" ORDER BY Nome"),
        {empresa, QStringLiteral("A")});
    for (int i = 0; i < rs.count(); ++i) lista->addItem(rs.at(i, 1).toString(), rs.at(i, 0).toInt());
    // A combo box selects the first item it is given; without this the list would open with an
    // employee nobody chose, and ListaComNomePerdeFoco would take that name.
    lista->setCurrentIndex(-1);
}

QString VerificaFuncionarioAtivo(db::cConexao& con, int empresa, int codigo)
{
    cFuncionario f(&con);
    if (!f.LocalizarCodigo(empresa, codigo)) return QStringLiteral("Funcionário não cadastrado.");
    if (f.Situacao == QLatin1String("I"))
        return QStringLiteral("O funcionário ") + f.Nome.trimmed() + QStringLiteral(" está inativo.");
    return {};
}

bool AceitaMesDaFolha(MotorFolha& motor, QLineEdit* campo, QString& mes)
{
    const QString digitado = MesAnoDaTela(campo->text());
    if (!motor.DefineMes(digitado)) {
        kvt::ui::MsgBox(QStringLiteral("Tabela da folha não cadastrada."), kvt::ui::vbInformation,
                        QStringLiteral("Erro de Consistência!"));
        campo->setFocus();
        return false;
    }
    // Assigned after the engine has accepted the month, so on a refusal the caller's variable
    // keeps its earlier value.
    mes = digitado;
    return true;
}

bool AceitaFuncionario(int codigo, QLineEdit* campoCodigo, QComboBox* lista, QWidget* proximo)
{
    const QString erro = VerificaFuncionarioAtivo(*gConexao, gEmpresa, codigo);
    if (!erro.isEmpty()) {
        kvt::ui::MsgBox(erro, kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        campoCodigo->setFocus();
        return false;
    }
    // An active employee may be absent from a list loaded with comSalario. findData then answers
    // -1 and the list shows nobody, yet the code is still accepted.
    lista->setCurrentIndex(lista->findData(codigo));
    proximo->setFocus();
    return true;
}

}  // namespace kvt::staff
