#pragma once

// Every entity of the account package.
#include "account/src/domain/entity/entity_certi_email_query.h"
#include "account/src/domain/entity/entity_exist_di_response.h"
#include "account/src/domain/entity/entity_find_pwd_by_email_query.h"
#include "account/src/domain/entity/entity_info_check_essential.h"
#include "account/src/domain/entity/entity_info_check_query_full.h"
#include "account/src/domain/entity/entity_ip_check_query.h"
#include "account/src/domain/entity/entity_ip_check_response.h"
#include "account/src/domain/entity/entity_kmc_response.h"
#include "account/src/domain/entity/entity_login_query_full.h"
#include "account/src/domain/entity/entity_modify_query.h"
#include "account/src/domain/entity/entity_reset_pwd_query.h"
#include "account/src/domain/entity/vav_user_data.h"
