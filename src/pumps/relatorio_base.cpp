#include "pumps/relatorio_base.h"

#include "platform/ui.h"
#include "shell/kvt_auditoria.h"
#include "shell/event_wiring.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::pumps {

bool UsuarioLmc() { return gNomeUsuario == QStringLiteral("L.M.C."); }

bool TeclaEnter(int& keyAscii)
{
    if (keyAscii != kvt::shell::vbKeyReturn) return false;
    keyAscii = 0;
    return true;
}

void AbreLista(QComboBox* lista)
{
    if (!lista->isVisible() || lista->count() == 0 || lista->view()->isVisible()) return;
    // An entry chosen on the box itself while its list is open is marked in the list too.
    if (!lista->property("kvtListaSegue").toBool()) {
        lista->setProperty("kvtListaSegue", true);
        QObject::connect(lista, &QComboBox::currentIndexChanged, lista, [lista](int i) {
            if (lista->view()->isVisible()) lista->view()->setCurrentIndex(lista->model()->index(i, lista->modelColumn()));
        });
    }
    lista->showPopup();
}

bool EnterNaLista(QComboBox* lista, int& keyAscii)
{
    if (!TeclaEnter(keyAscii)) return false;
    if (lista->view()->isVisible()) {
        const int marcada = lista->view()->currentIndex().row();
        if (marcada >= 0) lista->setCurrentIndex(marcada);
        lista->hidePopup();
    }
    return true;
}

QString DataRelatorio(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

RelatorioBombas::RelatorioBombas(const QString& nomeTela, const QString& titulo, bool intervalo, QWidget* parent)
    : TelaRelatorio(nomeTela, parent)
{
    setWindowTitle(titulo);
    setAuditoriaAbertura(false);
    frm_dados = new QGroupBox(this);
    frm_dados->setObjectName(QStringLiteral("frm_dados"));
    grade_ = new QGridLayout(frm_dados);
    auto botao = [this](const char* nome) {
        auto* b = kvt::shell::Botao(frm_dados, nome, QStringLiteral("..."));
        return b;
    };
    msk_data = kvt::shell::CampoData(frm_dados, "msk_data");
    cmd_data = botao("cmd_data");
    linhaData(QStringLiteral("Data de &emissão"), msk_data, cmd_data);
    if (intervalo) {
        msk_data_i = kvt::shell::CampoData(frm_dados, "msk_data_i");
        cmd_data_i = botao("cmd_data_i");
        msk_data_f = kvt::shell::CampoData(frm_dados, "msk_data_f");
        cmd_data_f = botao("cmd_data_f");
        linhaData(QStringLiteral("&Data inicial"), msk_data_i, cmd_data_i);
        linhaData(QStringLiteral("D&ata final"), msk_data_f, cmd_data_f);
    }
    grade_->setColumnStretch(3, 1);
    areaCampos()->addWidget(frm_dados);
}

int RelatorioBombas::proximaLinha() const { return grade_->rowCount(); }

void RelatorioBombas::linhaData(const QString& rotulo, QLineEdit* campo, QPushButton* botao)
{
    const int linha = proximaLinha();
    auto* r = new QLabel(rotulo, frm_dados);
    r->setBuddy(campo);
    grade_->addWidget(r, linha, 0);
    grade_->addWidget(campo, linha, 1);
    grade_->addWidget(botao, linha, 2);
}

void RelatorioBombas::Calendario(QLineEdit* campo, QWidget* seUnica, QWidget* seIntervalo, const QString& restante)
{
    gString = campo->text() + QStringLiteral("|@|");
    {
        kvt::shell::varneto_calendario calendario;
        kvt::ui::ShowModal(&calendario);
    }
    const QDate inicio = LeData(RetiraGString(1));
    const QDate fim = LeData(RetiraGString(2));
    gString = restante;
    if (msk_data_i && inicio.isValid() && fim.isValid()) {
        msk_data_i->setText(DataRelatorio(inicio));
        msk_data_f->setText(DataRelatorio(fim));
        if (seIntervalo) seIntervalo->setFocus();
        return;
    }
    if (inicio.isValid()) campo->setText(DataRelatorio(inicio));
    if (seUnica) seUnica->setFocus();
}

bool RelatorioBombas::Recusa(QWidget* campo, const QString& mensagem)
{
    kvt::ui::MsgBox(mensagem, kvt::ui::vbInformation, QStringLiteral("Atenção!"));
    campo->setFocus();
    return false;
}

QDate RelatorioBombas::dataEmissao() const { return kvt::shell::DataDoCampo(msk_data); }
QDate RelatorioBombas::dataInicial() const { return msk_data_i ? kvt::shell::DataDoCampo(msk_data_i) : QDate(); }
QDate RelatorioBombas::dataFinal() const { return msk_data_f ? kvt::shell::DataDoCampo(msk_data_f) : QDate(); }

bool RelatorioBombas::ValidaDatas(const QString& ordem)
{
    if (!dataEmissao().isValid()) return Recusa(msk_data, QStringLiteral("Informe a data de emissão."));
    if (!msk_data_i) return true;
    if (!dataInicial().isValid()) return Recusa(msk_data_i, QStringLiteral("Informe a data inicial."));
    if (!dataFinal().isValid()) return Recusa(msk_data_f, QStringLiteral("Informe a data final."));
    if (dataFinal() < dataInicial())
        return Recusa(msk_data_f, ordem.endsWith(u'.') ? ordem : ordem + msk_data_i->text() + u'.');
    return true;
}

bool RelatorioBombas::Roda(bool imprimir)
{
    if (!ValidaCampos() || !EscolheImpressora(this)) return false;
    GravaAuditoria(1, nomeTela(), imprimir ? kvt::shell::AuditoriaImprimir : kvt::shell::AuditoriaVisualizar);
    GeraRelatorio(imprimir);
    return true;
}

// The audit row is written before the report, so the base writes none after it.
bool RelatorioBombas::Visualizar()
{
    Roda(false);
    return false;
}

bool RelatorioBombas::Imprimir()
{
    Roda(true);
    return false;
}

}  // namespace kvt::pumps
