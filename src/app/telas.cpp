#include "app/telas.h"

#include "cash/telas_caixa.h"
#include "cheques/telas_cheques.h"
#include "convenience/emissao_cupom_complementar_conv.h"
#include "convenience/venda_conveniencia.h"
#include "devtools/telas_devtools.h"
#include "fiscal/emissao_cupom_complementar.h"
#include "fiscal/telas_fiscal.h"
#include "fiscal_reports/telas_relatorios_fiscais.h"
#include "payables/telas_pagar.h"
#include "platform/ui.h"
#include "pos/telas_venda.h"
#include "pumps/relatorios_bombas.h"
#include "pumps/telas_bombas.h"
#include "reports/telas_relatorios.h"
#include "receivables/telas_receber.h"
#include "shell/kvt_programas.h"
#include "staff/telas_staff.h"
#include "stock/telas_estoque.h"

#include <QApplication>

namespace kvt::app {

void registraTodasTelas()
{
    kvt::shell::registraTelasShell();
    kvt::fiscal::registraTelasFiscal();
    kvt::fiscal::registraCupomComplementar();
    kvt::fiscal_reports::registraTelasRelatoriosFiscais();
    kvt::pos::registraTelasVenda();
    kvt::convenience::registraTelasConveniencia();
    kvt::convenience::registraRelatoriosConveniencia();
    kvt::pumps::registraTelasBombas();
    kvt::pumps::registraRelatoriosBombas();
    kvt::cash::registraTelasCaixa();
    kvt::cheques::registraTelasCheques();
    kvt::reports::registraTelasRelatorios();
    kvt::payables::registraTelasPagar();
    kvt::receivables::registraTelasReceber();
    kvt::staff::registraTelasStaff();
    kvt::stock::registraTelasEstoque();
    kvt::devtools::registraTelasDevtools();
}

void preparaAplicacao(QApplication& app)
{
    (void)app;
    QApplication::setStyle(QStringLiteral("Fusion"));
    kvt::ui::setApplicationTitle(QStringLiteral("Kavetra"));
}

}  // namespace kvt::app
